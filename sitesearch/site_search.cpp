#include "sitesearch/site_search.h"

#include <algorithm>
#include <bit>

namespace enzsplit {
namespace {

// A sequence letter's base as 0-3 (A C G T), or 4 for any other letter.
constexpr std::array<std::uint8_t, 256> kBaseCodes = [] {
  std::array<std::uint8_t, 256> codes{};
  codes.fill(4);
  codes['A'] = codes['a'] = 0;
  codes['C'] = codes['c'] = 1;
  codes['G'] = codes['g'] = 2;
  codes['T'] = codes['t'] = 3;
  return codes;
}();

// Every base string of a window of sets, as numbers of two bits a base, the first base highest.
void ExpandWindow(const BaseSet* sets, int width, std::uint32_t prefix,
                  std::vector<std::uint32_t>& codes) {
  if (width == 0) {
    codes.push_back(prefix);
    return;
  }
  for (std::uint32_t base = 0; base < 4; ++base) {
    if (sets[0] & (1u << base)) ExpandWindow(sets + 1, width - 1, prefix << 2 | base, codes);
  }
}

}  // namespace

SiteSearch::SiteSearch(const std::vector<EnzymeSite>& enzymes) : enzymes_(enzymes.size()) {
  // Per window width: (base string, pattern) pairs, turned into tables below.
  std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> byWidth(kMaxWindow + 1);
  for (std::uint32_t index = 0; index < enzymes.size(); ++index) {
    const EnzymeSite& enzyme = enzymes[index];
    std::vector<BaseSet> sets;
    for (char letter : enzyme.bases) sets.push_back(BaseSetOfSiteLetter(letter));
    longest_ = std::max(longest_, sets.size());
    std::vector<BaseSet> other(sets.rbegin(), sets.rend());
    for (BaseSet& set : other) set = ComplementSet(set);
    AddPattern(index, false, std::move(sets), byWidth);
    if (!enzyme.palindromic) AddPattern(index, true, std::move(other), byWidth);
  }
  for (int width = 1; width <= kMaxWindow; ++width) {
    auto& pairs = byWidth[width];
    if (pairs.empty()) continue;
    std::sort(pairs.begin(), pairs.end());
    Table table;
    table.width = width;
    table.firsts.assign((std::size_t{1} << (2 * width)) + 1, 0);
    for (const auto& [code, pattern] : pairs) {
      ++table.firsts[code + 1];
      table.entries.push_back(pattern);
    }
    for (std::size_t k = 1; k < table.firsts.size(); ++k) table.firsts[k] += table.firsts[k - 1];
    tables_.push_back(std::move(table));
  }
}

void SiteSearch::AddPattern(
    std::uint32_t enzyme, bool bottom, std::vector<BaseSet> sets,
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>>& byWidth) {
  const int width = static_cast<int>(std::min<std::size_t>(sets.size(), kMaxWindow));
  // The window whose base strings are fewest: the most specific stretch of the site.
  std::size_t bestOffset = 0;
  double fewest = 0;
  for (std::size_t offset = 0; offset + width <= sets.size(); ++offset) {
    double strings = 1;
    for (int k = 0; k < width; ++k) strings *= std::popcount(sets[offset + k]);
    if (offset == 0 || strings < fewest) {
      fewest = strings;
      bestOffset = offset;
    }
  }
  const auto index = static_cast<std::uint32_t>(patterns_.size());
  std::vector<std::uint32_t> codes;
  ExpandWindow(sets.data() + bestOffset, width, 0, codes);
  for (std::uint32_t code : codes) byWidth[width].emplace_back(code, index);
  const bool whole = static_cast<std::size_t>(width) == sets.size();
  patterns_.push_back(
      {enzyme, bottom, static_cast<std::uint8_t>(bestOffset), whole, std::move(sets)});
}

bool SiteSearch::Matches(const Pattern& pattern, std::string_view bases, std::size_t start) const {
  const std::size_t length = pattern.sets.size();
  const std::size_t size = bases.size();
  if (start + length <= size) {
    const char* at = bases.data() + start;
    for (std::size_t k = 0; k < length; ++k) {
      if ((BaseSetOfSequenceLetter(at[k]) & pattern.sets[k]) == 0) return false;
    }
    return true;
  }
  // Across the origin of a circular sequence.
  for (std::size_t k = 0; k < length; ++k) {
    if ((BaseSetOfSequenceLetter(bases[(start + k) % size]) & pattern.sets[k]) == 0) return false;
  }
  return true;
}

std::size_t SiteSearch::Find(std::string_view bases, bool circular, std::size_t cap,
                             std::vector<EnzymeHits>& hits) const {
  hits.assign(enzymes_, EnzymeHits{});
  const std::size_t size = bases.size();
  if (size == 0) return 0;
  std::size_t others = 0;
  // A circular sequence is read on past its end by the longest site less one base, so that the
  // sites that start before the origin and end after it are found; a hit starts within it.
  const std::size_t end = circular ? size + longest_ - 1 : size;
  std::uint32_t window = 0;    // the last eight bases, two bits each
  std::size_t sinceOther = 0;  // bases read since the last that is not A, C, G or T
  for (std::size_t position = 0; position < end; ++position) {
    const char letter = position < size ? bases[position] : bases[position % size];
    const std::uint8_t code = kBaseCodes[static_cast<unsigned char>(letter)];
    if (code == 4) {
      if (position < size) ++others;
      sinceOther = 0;
      continue;
    }
    ++sinceOther;
    window = (window << 2 | code) & 0xFFFF;
    for (const Table& table : tables_) {
      if (sinceOther < static_cast<std::size_t>(table.width)) break;
      const std::uint32_t key = window & ((1u << (2 * table.width)) - 1);
      const std::uint32_t first = table.firsts[key];
      const std::uint32_t last = table.firsts[key + 1];
      for (std::uint32_t entry = first; entry < last; ++entry) {
        const Pattern& pattern = patterns_[table.entries[entry]];
        const std::size_t windowStart = position + 1 - table.width;
        if (windowStart < pattern.offset) continue;
        const std::size_t start = windowStart - pattern.offset;
        if (start >= size) continue;  // found again past the origin: counted at its start
        if (!circular && start + pattern.sets.size() > size) continue;
        if (!pattern.whole && !Matches(pattern, bases, start)) continue;
        EnzymeHits& found = hits[pattern.enzyme];
        if (found.hits.size() < cap) {
          found.hits.push_back({static_cast<std::uint32_t>(start), pattern.bottom});
        } else {
          found.more = true;
        }
      }
    }
  }
  for (EnzymeHits& found : hits) {
    std::sort(found.hits.begin(), found.hits.end(), [](const SiteHit& a, const SiteHit& b) {
      return a.start != b.start ? a.start < b.start : !a.bottom && b.bottom;
    });
  }
  return others;
}

}  // namespace enzsplit
