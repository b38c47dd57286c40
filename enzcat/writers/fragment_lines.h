#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "enzcat/cli/command_io.h"
#include "enzcat/sources/map_enzymes.h"

namespace enzsplit::enzcat {

// The bytes the names of an end's enzymes take joined by '+', or "-" for none (a linear end).
inline std::size_t MakersLength(const std::vector<std::uint32_t>* makers,
                                const MapEnzymes& enzymes) {
  if (makers == nullptr) return 1;
  std::size_t length = makers->size();
  for (const std::uint32_t enzyme : *makers) length += enzymes.enzymes[enzyme].name.size();
  return length;
}

inline char* WriteMakers(char* at, const std::vector<std::uint32_t>* makers,
                         const MapEnzymes& enzymes) {
  if (makers == nullptr) {
    *at++ = '-';
    return at;
  }
  for (std::size_t k = 0; k < makers->size(); ++k) {
    if (k > 0) *at++ = '+';
    const std::string& name = enzymes.enzymes[(*makers)[k]].name;
    at = std::copy(name.begin(), name.end(), at);
  }
  return at;
}

// A line of at most `most` bytes put together by `fill` (given where to start, it returns the
// end): in place in the output's buffer, or past what the buffer holds in `spare`.
template <typename Fill>
void WriteLine(OutputStream& out, std::string& spare, std::size_t most, Fill&& fill) {
  if (most <= OutputStream::kBufferSize) {
    out.Advance(fill(out.Room(most)));
    return;
  }
  spare.resize(most);
  const char* end = fill(spare.data());
  out.Write(std::string_view(spare.data(), static_cast<std::size_t>(end - spare.data())));
}

}  // namespace enzsplit::enzcat
