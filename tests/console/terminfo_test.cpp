/*
 * Checks that a $<...> delay is removed wherever it stands, also with a fraction or '*', while one
 * marked '/' and marks that hold no number or never close stay as text.
 */
#include "console/terminfo.h"

#include <gtest/gtest.h>

namespace enzsplit {
namespace {

TEST(WithoutOptionalPadding, DropsDelaysButKeepsMandatoryOnesAndText) {
  EXPECT_EQ(WithoutOptionalPadding("\x1b[%i%p1%d;%p2%dH$<5>"), "\x1b[%i%p1%d;%p2%dH");
  EXPECT_EQ(WithoutOptionalPadding("\x1b[H\x1b[J$<50>"), "\x1b[H\x1b[J");
  EXPECT_EQ(WithoutOptionalPadding("$<2*>\x1b[1m$<2.5>"), "\x1b[1m");
  EXPECT_EQ(WithoutOptionalPadding("\x07$<100/>"), "\x07$<100/>") << "mandatory stays";
  EXPECT_EQ(WithoutOptionalPadding("a$<b>c$<"), "a$<b>c$<") << "no delay, no change";
  EXPECT_EQ(WithoutOptionalPadding(""), "");
}

}  // namespace
}  // namespace enzsplit
