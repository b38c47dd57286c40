#pragma once

#include <string>
#include <string_view>

namespace enzsplit {

// True for the bytes a terminal may act on as controls: below 32, and 127.
constexpr bool IsControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 32 || byte == 127;
}

// Text from outside (a path) made safe to show: each control byte becomes caret notation
// ("^[" for ESC, "^?" for DEL) so it cannot send terminal control sequences.
std::string VisibleText(std::string_view text);

}  // namespace enzsplit
