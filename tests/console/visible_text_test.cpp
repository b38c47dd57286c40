/*
 * Checks two ways of making text displayable under the current LC_CTYPE: VisibleText escapes into
 * a byte string for messages, ScreenText into one char32_t per screen cell. Both results depend on
 * the process-wide locale, so a ScopedLocale must be alive around each call.
 */
#include "text/visible_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "console/screen_model.h"
#include "console/screen_text.h"

namespace enzsplit {
namespace {

// Sets LC_CTYPE for one test and puts the previous one back.
class ScopedLocale {
 public:
  // The old name is copied before the body changes the locale. A locale that is not installed
  // fails the test but does not stop it: the checks go on in the old one.
  explicit ScopedLocale(const char* name) : previous_(std::setlocale(LC_CTYPE, nullptr)) {
    if (std::setlocale(LC_CTYPE, name) == nullptr) ADD_FAILURE() << "no locale " << name;
  }
  ~ScopedLocale() { std::setlocale(LC_CTYPE, previous_.c_str()); }

 private:
  std::string previous_;
};

struct VisibleCase {
  const char* locale;
  std::string text;
  std::string visible;
};

class VisibleTextInALocale : public ::testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleTextInALocale, ShowsEveryControlAndInvalidByteVisibly) {
  ScopedLocale locale(GetParam().locale);
  EXPECT_EQ(VisibleText(GetParam().text), GetParam().visible);
}

// Caret forms flip bit 0x40: 0x1b becomes ^[ and 0x7f becomes ^?. The explicit length 7 keeps the
// leading NUL, and literals are split after an escape such as \x9b because a following hex digit
// would be read as part of it. U+FEFF and U+202E are valid UTF-8 but still escaped, being
// invisible or reordering the text around them.
INSTANTIATE_TEST_SUITE_P(
    Cases, VisibleTextInALocale,
    ::testing::Values(VisibleCase{"C", "plain/path name.enz", "plain/path name.enz"},
                      VisibleCase{"C", "a\x1b[31mb", "a^[[31mb"},
                      VisibleCase{"C", std::string("\0\x01\t\n\r\x1f\x7f", 7), "^@^A^I^J^M^_^?"},
                      VisibleCase{"C",
                                  "csi\x9b"
                                  "2J osc\x9d",
                                  "csi\\x9b2J osc\\x9d"},
                      VisibleCase{"C", "caf\xc3\xa9", "caf\\xc3\\xa9"},
                      VisibleCase{"C.UTF-8", "caf\xc3\xa9", "caf\xc3\xa9"},
                      VisibleCase{"C.UTF-8",
                                  "c1 \xc2\x9b"
                                  "2J",
                                  "c1 \\xc2\\x9b2J"},
                      VisibleCase{"C.UTF-8",
                                  "raw \x9b"
                                  "2J",
                                  "raw \\x9b2J"},
                      VisibleCase{"C.UTF-8", "cut \xe2\x82", "cut \\xe2\\x82"},
                      VisibleCase{"C.UTF-8", "wide \xe6\x97\xa5", "wide \xe6\x97\xa5"},
                      VisibleCase{"C.UTF-8", "esc\x1b", "esc^["},
                      VisibleCase{"C.UTF-8", "Eco\xef\xbb\xbfRI \xe2\x80\xaeZNE",
                                  "Eco\\xef\\xbb\\xbfRI \\xe2\\x80\\xaeZNE"},
                      // Default ignorable: a variation selector, a tag, a Hangul filler, the
                      // combining grapheme joiner, a musical beam.
                      VisibleCase{
                          "C.UTF-8",
                          "a\xef\xb8\x8f"
                          "b\xf3\xa0\x81\x81"
                          "c\xe3\x85\xa4"
                          "d\xcd\x8f"
                          "e\xf0\x9d\x85\xb3",
                          "a\\xef\\xb8\\x8fb\\xf3\\xa0\\x81\\x81c\\xe3\\x85\\xa4d\\xcd\\x8fe"
                          "\\xf0\\x9d\\x85\\xb3"}));

TEST(ScreenText, PutsOneCharacterInOneCell) {
  ScopedLocale locale("C.UTF-8");
  EXPECT_EQ(ScreenText("caf\xc3\xa9.enz", true),
            (std::u32string{'c', 'a', 'f', kLocaleCharacter | 0xe9, '.', 'e', 'n', 'z'}));
  // VisibleText keeps this same character, but here it would need two cells.
  EXPECT_EQ(ScreenText("\xe6\x97\xa5", true), U"?") << "two columns wide";
  EXPECT_EQ(ScreenText("\xc2\x9b", true), U"\\xc2\\x9b") << "a C1 control";
  EXPECT_EQ(ScreenText("a\x1b", true), U"a^[");
  // The second argument decides the fate of an undecodable byte: true keeps it as a plain value
  // without kLocaleCharacter, false gives '?'.
  EXPECT_EQ(ScreenText("\x82", true), U"\x82") << "an invalid byte keeps its PC glyph";
  EXPECT_EQ(ScreenText("\x82", false), U"?");
}

TEST(ScreenText, ShowsBytesTheCLocaleCannotDecodeAsQuestionMarks) {
  ScopedLocale locale("C");
  // Each undecodable byte gets its own mark, so the two bytes of e acute give two.
  EXPECT_EQ(ScreenText("caf\xc3\xa9", false), U"caf??");
  EXPECT_EQ(ScreenText("a\x9b", false), U"a?");
}

}  // namespace
}  // namespace enzsplit
