/*
 * Checks WriteDecimal against std::to_string, first on chosen edge values and then on a long
 * pseudo-random sequence. Both go through Written, which makes a string of the characters left in
 * a buffer.
 */
#include "text/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace enzsplit {
namespace {

std::string Written(std::uint64_t value) {
  // The largest 64-bit number has 20 digits, so 32 characters are enough.
  char buffer[32];
  return std::string(buffer, WriteDecimal(buffer, value));
}

// Each edge of a group of four digits, the largest position a record has and the largest number.
TEST(WriteDecimal, WritesEveryNumberAsToStringDoes) {
  for (const unsigned long long value : {0ull,
                                         7ull,
                                         9ull,
                                         10ull,
                                         99ull,
                                         100ull,
                                         999ull,
                                         1000ull,
                                         9999ull,
                                         10000ull,
                                         10001ull,
                                         99999ull,
                                         123456ull,
                                         9999999ull,
                                         99999999ull,
                                         100000000ull,
                                         100000001ull,
                                         4294967295ull,
                                         4294967296ull,
                                         999999999999ull,
                                         1000000000000000ull,
                                         std::numeric_limits<unsigned long long>::max()}) {
    EXPECT_EQ(Written(std::uint64_t{value}), std::to_string(value));
  }
  // The fixed start makes each run try the same numbers, so a failure can be repeated. The
  // unsigned product wraps around at 64 bits, which the sequence relies on.
  std::uint64_t value = 1;
  for (int k = 0; k < 100000; ++k) {
    value = value * 6364136223846793005ull + 1442695040888963407ull;
    // Unshifted, nearly all values would have 19 or 20 digits. Shifting by 0 to 63 bits brings in
    // the short ones: at k = 60 four bits remain, a number from 0 to 15.
    const std::uint64_t small = value >> (k % 64);
    // ASSERT stops at the first mismatch instead of reporting up to 100000 of them.
    ASSERT_EQ(Written(small), std::to_string(small));
  }
}

}  // namespace
}  // namespace enzsplit
