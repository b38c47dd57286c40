#pragma once

#include <cstddef>
#include <string>

namespace enzsplit {

// 4294967295 as "4,294,967,295". Put together a character at a time: GCC 12 at -O3 misjudges
// an insert into a string (-Wrestrict).
inline std::string WithCommas(std::size_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    if (k > 0 && (digits.size() - k) % 3 == 0) grouped += ',';
    grouped += digits[k];
  }
  return grouped;
}

}  // namespace enzsplit
