/*
 * Checks BoundedText, whose capacity is its template argument: longer text is cut, appending to a
 * full one is refused, deleting outside the text does nothing, and comparison goes by unsigned
 * bytes. The order cases share one parameterised test, which tries each pair in both directions.
 */
#include "text/bounded_text.h"

#include <gtest/gtest.h>

namespace enzsplit {
namespace {

TEST(BoundedText, AssignKeepsTheFirstCapacityCharacters) {
  EXPECT_EQ(BoundedText<5>("abcdefg").view(), "abcde");
  EXPECT_EQ(BoundedText<5>("abc").view(), "abc");
  EXPECT_EQ(BoundedText<5>("").size(), 0u);
}

TEST(BoundedText, AppendStopsAtCapacity) {
  BoundedText<2> text;
  EXPECT_TRUE(text.Append('a'));
  EXPECT_TRUE(text.Append('b'));
  EXPECT_FALSE(text.Append('c'));
  EXPECT_EQ(text.view(), "ab");
}

TEST(BoundedText, DeleteRemovesOneCharacterAtAOneBasedPosition) {
  BoundedText<10> text("G/AA/TC");
  // Positions count from 1: 2 is the first slash of G/AA/TC, and in the GAA/TC that remains, 6 is
  // the final C.
  text.Delete(2);
  EXPECT_EQ(text.view(), "GAA/TC");
  text.Delete(6);
  EXPECT_EQ(text.view(), "GAA/T");
  // Position 0 and one beyond the end leave the text as it is.
  text.Delete(0);
  text.Delete(99);
  EXPECT_EQ(text.view(), "GAA/T");
}

struct OrderCase {
  const char* name;
  const char* smaller;
  const char* larger;
};

class BoundedTextOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(BoundedTextOrder, ComparesBytewiseUnsignedWithPrefixesFirst) {
  // Both texts must fit in 20 characters, or the cut would decide the order.
  const BoundedText<20> smaller(GetParam().smaller), larger(GetParam().larger);
  EXPECT_LT(smaller, larger);
  EXPECT_GT(larger, smaller);
  EXPECT_NE(smaller, larger);
}

// As signed characters 0x80 would be -128 and 0xFF would be -1, and the last two pairs would come
// out reversed. The names become part of the test names, where gtest takes no blanks or hyphens.
INSTANTIATE_TEST_SUITE_P(Cases, BoundedTextOrder,
                         ::testing::Values(OrderCase{"EmptyFirst", "", "A"},
                                           OrderCase{"PrefixFirst", "Ab", "Abc"},
                                           OrderCase{"BlankBeforeDigit", " ", "0"},
                                           OrderCase{"DigitBeforeCapital", "9", "A"},
                                           OrderCase{"CapitalBeforeSmall", "Z", "a"},
                                           OrderCase{"AsciiBeforeHighByte", "z", "\x80"},
                                           OrderCase{"UnsignedBytes", "\x7f", "\xff"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoundedText, EqualTextsHaveEqualLengthAndCharacters) {
  EXPECT_EQ(BoundedText<8>("GAATTC"), BoundedText<8>("GAATTC"));
  // The shorter text is a prefix of the longer, so comparing only the five shared characters would
  // wrongly find them equal.
  EXPECT_NE(BoundedText<8>("GAATTC"), BoundedText<8>("GAATT"));
}

}  // namespace
}  // namespace enzsplit
