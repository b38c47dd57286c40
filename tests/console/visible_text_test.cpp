#include "console/visible_text.h"

#include <gtest/gtest.h>

namespace enzsplit {
namespace {

TEST(VisibleText, ShowsControlBytesInCaretNotation) {
  EXPECT_EQ(VisibleText("plain/path name.enz"), "plain/path name.enz");
  EXPECT_EQ(VisibleText("a\x1b[31mb"), "a^[[31mb");
  EXPECT_EQ(VisibleText(std::string_view("\0\x01\t\n\r\x1f\x7f", 7)), "^@^A^I^J^M^_^?");
  EXPECT_EQ(VisibleText("caf\xc3\xa9"), "caf\xc3\xa9") << "bytes above 127 are left as they are";
}

}  // namespace
}  // namespace enzsplit
