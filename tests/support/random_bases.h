#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace enzsplit {

// `size` bases the same every time for one seed: a small linear congruential generator, so a
// test's record and the hits it expects never change between runs or machines.
inline std::string RandomBases(std::size_t size, std::uint32_t seed) {
  std::string bases(size, 'A');
  for (char& base : bases) {
    seed = seed * 1103515245u + 12345u;
    base = "ACGT"[(seed >> 16) & 3];
  }
  return bases;
}

}  // namespace enzsplit
