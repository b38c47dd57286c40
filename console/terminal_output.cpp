/*
 * Gathers text and capability bytes in one fixed buffer, so they reach the terminal in the order
 * they were appended.
 */
#include "console/terminal_output.h"

#include <algorithm>
#include <cstring>

#include "console/terminfo.h"

namespace enzsplit {

void TerminalOutput::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    // With 16380 bytes held, 10 more go in as 4, a flush, then 6; a buffer just filled waits for
    // the next byte.
    if (used_ == buffer_.size()) Flush();
    const std::size_t n = std::min(bytes.size(), buffer_.size() - used_);
    std::memcpy(buffer_.data() + used_, bytes.data(), n);
    used_ += n;
    bytes.remove_prefix(n);
  }
}

void TerminalOutput::Append(char byte) {
  Append(std::string_view(&byte, 1));
}

void TerminalOutput::AppendCapability(const char* capability) {
  TerminfoPut(
      capability,
      [](void* output, char byte) { static_cast<TerminalOutput*>(output)->Append(byte); }, this,
      withoutPadding_);
}

void TerminalOutput::Flush() {
  output_.Write(std::string_view(buffer_.data(), used_));
  used_ = 0;
}

}  // namespace enzsplit
