// Feeds arbitrary bytes, as a path would bring them, to the text made visible for a terminal, in
// the C and the UTF-8 locale: nothing in the result can act as a control (no C0 byte, no DEL, no
// C1 control in any form), showing it again changes nothing, and every screen cell is a
// printable character one column wide.
#include <clocale>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <string>
#include <string_view>

#include "console/screen_model.h"
#include "console/screen_text.h"
#include "fuzz/fuzz_require.h"
#include "text/visible_text.h"

namespace {

using enzsplit::IsLocaleCharacter;
using enzsplit::kLocaleCharacter;

void CheckIn(const char* locale, bool utf8, std::string_view text) {
  Require(std::setlocale(LC_CTYPE, locale) != nullptr, "the locale exists");
  const std::string visible = enzsplit::VisibleText(text);
  for (std::size_t i = 0; i < visible.size(); ++i) {
    const auto byte = static_cast<unsigned char>(visible[i]);
    Require(byte >= 32 && byte != 127, "no C0 control or DEL");
    if (!utf8) Require(byte < 128, "only ASCII where the locale is ASCII");
    if (utf8 && byte == 0xc2 && i + 1 < visible.size()) {
      const auto next = static_cast<unsigned char>(visible[i + 1]);
      Require(next < 0x80 || next > 0x9f, "no C1 control written in UTF-8");
    }
  }
  if (utf8) {
    std::mbstate_t state{};
    std::string_view rest = visible;
    while (!rest.empty()) {
      wchar_t character = 0;
      const std::size_t length = std::mbrtowc(&character, rest.data(), rest.size(), &state);
      Require(length != static_cast<std::size_t>(-1) && length != static_cast<std::size_t>(-2) &&
                  length != 0,
              "the visible text is valid in the locale");
      Require(std::iswprint(static_cast<wint_t>(character)), "every character printable");
      rest.remove_prefix(length);
    }
  }
  Require(enzsplit::VisibleText(visible) == visible, "showing it again changes nothing");

  for (const char32_t cell : enzsplit::ScreenText(text, utf8)) {
    if (IsLocaleCharacter(cell)) {
      const auto character = static_cast<wchar_t>(cell & ~kLocaleCharacter);
      Require(std::iswprint(static_cast<wint_t>(character)) && ::wcwidth(character) == 1,
              "a locale character in a cell is printable and one column wide");
    } else if (cell < 128) {
      Require(cell >= 32 && cell != 127, "an ASCII cell is printable");
    } else {
      Require(utf8 && cell < 256, "a PC byte in a cell only on a UTF-8 terminal");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckIn("C", false, text);
  CheckIn("C.UTF-8", true, text);
  return 0;
}
