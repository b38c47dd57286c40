// The screen's form of text from outside: one character a cell.
#include "console/screen_text.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen_model.h"
#include "tests/support/scoped_locale.h"

namespace enzsplit {
namespace {

using testing::ScopedLocale;

TEST(ScreenText, PutsOneCharacterInOneCell) {
  ScopedLocale locale("C.UTF-8");
  EXPECT_EQ(ScreenText("caf\xc3\xa9.enz", true),
            (std::u32string{'c', 'a', 'f', kLocaleCharacter | 0xe9, '.', 'e', 'n', 'z'}));
  EXPECT_EQ(ScreenText("\xe6\x97\xa5", true), U"?") << "two columns wide";
  EXPECT_EQ(ScreenText("\xc2\x9b", true), U"\\xc2\\x9b") << "a C1 control";
  EXPECT_EQ(ScreenText("a\x1b", true), U"a^[");
  EXPECT_EQ(ScreenText("\x82", true), U"\x82") << "an invalid byte keeps its PC glyph";
  EXPECT_EQ(ScreenText("\x82", false), U"?");
}

TEST(ScreenText, ShowsBytesTheCLocaleCannotDecodeAsQuestionMarks) {
  ScopedLocale locale("C");
  EXPECT_EQ(ScreenText("caf\xc3\xa9", false), U"caf??");
  EXPECT_EQ(ScreenText("a\x9b", false), U"a?");
}

}  // namespace
}  // namespace enzsplit
