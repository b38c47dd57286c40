/*
 * Checks what VisibleText makes of control characters, invalid bytes and invisible characters. A
 * control comes out in caret form, other hidden or invalid bytes as \x and two hex digits. Each
 * case names its locale, since the same bytes can be a letter in one and invalid in another: c3 a9
 * stays as it is under C.UTF-8 but is written out in hex under C.
 */
#include "text/visible_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scoped_locale.h"

namespace enzsplit {
namespace {

struct VisibleCase {
  const char* name;
  const char* locale;
  std::string text;
  std::string visible;
};

class VisibleTextInALocale : public ::testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleTextInALocale, ShowsEveryControlAndInvalidByteVisibly) {
  // Decoding follows the current locale, so it has to be set before the call.
  testing::ScopedLocale locale(GetParam().locale);
  EXPECT_EQ(VisibleText(GetParam().text), GetParam().visible);
}

// The caret form flips bit 0x40: ESC, 1b, becomes 5b, a bracket, and DEL, 7f, becomes 3f, a
// question mark. The cut character e2 82 is incomplete, so each byte is shown alone. The string of
// controls needs its length 7 because it starts with a NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, VisibleTextInALocale,
    ::testing::Values(
        VisibleCase{"Plain", "C", "plain/path name.enz", "plain/path name.enz"},
        VisibleCase{"EscapeSequence", "C", "a\x1b[31mb", "a^[[31mb"},
        VisibleCase{"C0ControlsAndDelete", "C", std::string("\0\x01\t\n\r\x1f\x7f", 7),
                    "^@^A^I^J^M^_^?"},
        VisibleCase{"DeleteAmongLetters", "C",
                    "ab\x7f"
                    "c",
                    "ab^?c"},
        VisibleCase{"C1ControlsInTheCLocale", "C",
                    "csi\x9b"
                    "2J osc\x9d",
                    "csi\\x9b2J osc\\x9d"},
        VisibleCase{"Utf8InTheCLocale", "C", "caf\xc3\xa9", "caf\\xc3\\xa9"},
        VisibleCase{"Utf8InAUtf8Locale", "C.UTF-8", "caf\xc3\xa9", "caf\xc3\xa9"},
        VisibleCase{"C1ControlAsUtf8", "C.UTF-8",
                    "c1 \xc2\x9b"
                    "2J",
                    "c1 \\xc2\\x9b2J"},
        VisibleCase{"RawC1Byte", "C.UTF-8",
                    "raw \x9b"
                    "2J",
                    "raw \\x9b2J"},
        VisibleCase{"CutCharacter", "C.UTF-8", "cut \xe2\x82", "cut \\xe2\\x82"},
        VisibleCase{"WideCharacter", "C.UTF-8", "wide \xe6\x97\xa5", "wide \xe6\x97\xa5"},
        VisibleCase{"EscapeAtTheEnd", "C.UTF-8", "esc\x1b", "esc^["},
        VisibleCase{"ByteOrderMarkAndOverride", "C.UTF-8", "Eco\xef\xbb\xbfRI \xe2\x80\xaeZNE",
                    "Eco\\xef\\xbb\\xbfRI \\xe2\\x80\\xaeZNE"},
        // Default ignorable: a variation selector, a tag, a Hangul filler, the
        // combining grapheme joiner, a musical beam.
        VisibleCase{"DefaultIgnorables", "C.UTF-8",
                    "a\xef\xb8\x8f"
                    "b\xf3\xa0\x81\x81"
                    "c\xe3\x85\xa4"
                    "d\xcd\x8f"
                    "e\xf0\x9d\x85\xb3",
                    "a\\xef\\xb8\\x8fb\\xf3\\xa0\\x81\\x81c\\xe3\\x85\\xa4d\\xcd\\x8fe"
                    "\\xf0\\x9d\\x85\\xb3"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enzsplit
