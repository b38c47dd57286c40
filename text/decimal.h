#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace enzsplit {

namespace decimal_detail {

// Every number below 10,000 as its digits: four, with leading zeros ("0042"), and the count of
// its own digits (2). 50 KB, built by the compiler.
struct FourDigits {
  std::array<char, 4 * 10000> padded{};
  std::array<std::uint8_t, 10000> length{};
};

constexpr FourDigits MakeFourDigits() {
  FourDigits table;
  for (unsigned value = 0; value < 10000; ++value) {
    unsigned rest = value;
    for (int k = 3; k >= 0; --k) {
      table.padded[value * 4 + static_cast<unsigned>(k)] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    }
    table.length[value] = value >= 1000 ? 4 : value >= 100 ? 3 : value >= 10 ? 2 : 1;
  }
  return table;
}

inline constexpr FourDigits kFourDigits = MakeFourDigits();

// The group of four digits of `group` without its leading zeros.
inline char* WriteLeading(char* at, unsigned group) {
  const unsigned length = kFourDigits.length[group];
  std::memcpy(at, kFourDigits.padded.data() + group * 4 + (4 - length), 4);
  return at + length;
}

inline char* WriteFour(char* at, unsigned group) {
  std::memcpy(at, kFourDigits.padded.data() + group * 4, 4);
  return at + 4;
}

}  // namespace decimal_detail

// Writes `value`'s decimal digits at `at`, which has room for 20 and three more bytes (a group
// is copied four bytes at a time); returns their end. Four digits a table lookup: the TSV of a
// genome writes tens of millions of numbers.
inline char* WriteDecimal(char* at, std::uint64_t value) {
  using namespace decimal_detail;
  if (value < 10000) return WriteLeading(at, static_cast<unsigned>(value));
  if (value < 100000000) {
    at = WriteLeading(at, static_cast<unsigned>(value / 10000));
    return WriteFour(at, static_cast<unsigned>(value % 10000));
  }
  const std::uint64_t high = value / 100000000;
  const auto low = static_cast<unsigned>(value % 100000000);
  at = high < 100000000
           ? WriteDecimal(at, high)
           : WriteFour(WriteDecimal(at, high / 10000), static_cast<unsigned>(high % 10000));
  at = WriteFour(at, low / 10000);
  return WriteFour(at, low % 10000);
}

}  // namespace enzsplit
