#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "console/console_write.h"

namespace enzsplit {

// Collects what is sent to the terminal and writes it in few large writes. Terminfo strings go
// through tputs, which handles their padding (none for a terminal `withoutPadding`).
class TerminalOutput {
 public:
  explicit TerminalOutput(int fd, bool withoutPadding = false)
      : output_(fd), withoutPadding_(withoutPadding) {}
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  void Append(std::string_view bytes);
  void Append(char byte);
  // A terminfo string, already parameterised; nothing for an absent capability.
  void AppendCapability(const char* capability);
  void Flush();

 private:
  ConsoleWriter output_;
  bool withoutPadding_;
  std::array<char, 16384> buffer_{};
  std::size_t used_ = 0;
};

}  // namespace enzsplit
