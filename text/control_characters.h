#pragma once

#include <cstddef>
#include <string_view>

namespace enzsplit {

// Which characters make a name, a site or a line unusable, in one rule for every reader of
// catalogues and REBASE files: the C0 controls (tab included: callers that allow it say so),
// DEL, and the C1 controls U+0080-U+009F as UTF-8 writes them (C2 80 to C2 9F), which a
// terminal may act on as it acts on ESC. The rule does not depend on the locale, so a file is
// judged the same everywhere.

// A C0 control or DEL.
constexpr bool IsControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 32 || byte == 127;
}

// The length in bytes of the control character that starts at `at` in `text`, or 0.
constexpr std::size_t ControlCharacterAt(std::string_view text, std::size_t at) {
  if (IsControlByte(text[at])) return 1;
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead == 0xC2 && at + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[at + 1]);
    if (next >= 0x80 && next <= 0x9F) return 2;
  }
  return 0;
}

// Where the first control character of `text` at or after `from` starts, or npos.
constexpr std::size_t FindControlCharacter(std::string_view text, std::size_t from = 0) {
  for (std::size_t at = from; at < text.size(); ++at) {
    if (ControlCharacterAt(text, at) != 0) return at;
  }
  return std::string_view::npos;
}

}  // namespace enzsplit
