/*
 * Checks the memory of names that tells on which line a name was first met. One method both asks
 * and records: it returns 0 for a name not yet kept, otherwise the line given at the first
 * meeting. The order of calls in each test therefore matters.
 */
#include "rebase/record_names.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/catalogue_builder.h"

namespace enzsplit::enzcat {
namespace {

TEST(RecordNames, TellsTheFirstLineOfANameMetAgainAcrossGrowth) {
  RecordNames names;
  for (long k = 0; k < 5000; ++k) {
    ASSERT_EQ(names.FirstLineOf(testing::Numbered("Name", k), 10 * k + 1), 0);
  }
  EXPECT_EQ(names.FirstLineOf("Name0", 99999), 1);
  // Recorded with k = 4999, so 10 * 4999 + 1 = 49991.
  EXPECT_EQ(names.FirstLineOf("Name4999", 99999), 49991);
  EXPECT_EQ(names.FirstLineOf("Name", 7), 0) << "a prefix of a name is a name of its own";
  EXPECT_EQ(names.FirstLineOf("Name", 8), 7);
  EXPECT_FALSE(names.full());
}

TEST(RecordNames, KeepsNoMoreThanItsCapacityAndSaysSo) {
  RecordNames names;
  for (std::size_t k = 0; k < RecordNames::kCapacity; ++k) {
    names.FirstLineOf(testing::Numbered("N", k), static_cast<long>(k) + 1);
  }
  // Holding exactly kCapacity names is not yet full; full() turns true once a name had to be
  // turned away.
  EXPECT_FALSE(names.full());
  EXPECT_EQ(names.FirstLineOf("Past", 1), 0);
  EXPECT_EQ(names.FirstLineOf("Past", 2), 0) << "not kept";
  EXPECT_TRUE(names.full());
  EXPECT_EQ(names.FirstLineOf("N5", 3), 6) << "the names kept are still told";
}

}  // namespace
}  // namespace enzsplit::enzcat
