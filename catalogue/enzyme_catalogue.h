#pragma once

#include <array>
#include <cstdint>

#include "text/bounded_text.h"

namespace enzsplit {

inline constexpr int kMaxEntries = 300;

// Enzyme line layout: name in columns 1-24, recognition sequence from column 25.
inline constexpr std::size_t kSequenceColumn = 25;

using EntryLine = BoundedText<80>;  // an entry's line as stored and written out
using EntrySite = BoundedText<25>;  // columns 25-49 of the line, first slash removed

// The last column of the site: a site with its slash ends here too.
inline constexpr std::size_t kLastSiteColumn = kSequenceColumn + EntrySite::kCapacity - 1;  // 49

// The one in-memory store of a run. Entry k (1-based) lives at index k-1 of both tables;
// a line and its site are always moved together.
struct EnzymeCatalogue {
  std::array<EntryLine, kMaxEntries> lines{};
  std::array<EntrySite, kMaxEntries> sites{};
  std::int16_t count = 0;
};

}  // namespace enzsplit
