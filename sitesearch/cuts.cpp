#include "sitesearch/cuts.h"

#include <algorithm>
#include <bit>

namespace enzsplit {
namespace {

// A cut after base `raw` (0 before the first base, possibly outside the sequence) brought into
// the sequence: none in a linear one when it falls at or past an end.
std::optional<std::size_t> Placed(long long raw, std::size_t size, bool circular) {
  const auto whole = static_cast<long long>(size);
  if (!circular) {
    if (raw <= 0 || raw >= whole) return std::nullopt;
    return static_cast<std::size_t>(raw);
  }
  const long long within = ((raw % whole) + whole) % whole;
  return static_cast<std::size_t>(within == 0 ? whole : within);
}

}  // namespace

std::size_t BreaksOfHit(const EnzymeSite& site, const SiteHit& hit, std::size_t size, bool circular,
                        Break (&out)[2]) {
  if (size == 0) return 0;
  const auto start = static_cast<long long>(hit.start);
  const auto length = static_cast<long long>(site.bases.size());
  std::size_t count = 0;
  for (std::size_t k = 0; k < site.pairCount; ++k) {
    const CutPair& pair = site.pairs[k];
    // Read on the bottom strand, the site runs from its last top-strand base back: a cut after
    // k of its bases is after start + length - k on the top strand.
    const long long top = hit.bottom ? start + length - pair.bottom : start + pair.top;
    const long long bottom = hit.bottom ? start + length - pair.top : start + pair.bottom;
    const std::optional<std::size_t> topCut = Placed(top, size, circular);
    const std::optional<std::size_t> bottomCut = Placed(bottom, size, circular);
    if (!topCut || !bottomCut) continue;
    out[count++] = {*topCut, *bottomCut, static_cast<long>(bottom - top),
                    static_cast<std::uint8_t>(k)};
  }
  return count;
}

void AddBreaks(const EnzymeSite& site, std::uint32_t siteTag, const EnzymeHits& hits,
               std::size_t size, bool circular, std::vector<HitBreak>& breaks) {
  Break made[2];
  for (std::size_t index = 0; index < hits.size(); ++index) {
    const std::size_t count = BreaksOfHit(site, hits[index], size, circular, made);
    for (std::size_t k = 0; k < count; ++k) {
      breaks.push_back({made[k], siteTag, static_cast<std::uint32_t>(index)});
    }
  }
}

void KeepDistinctBreaks(std::vector<HitBreak>& breaks) {
  const auto before = [](const HitBreak& a, const HitBreak& b) {
    if (a.cut.top != b.cut.top) return a.cut.top < b.cut.top;
    if (a.cut.bottom != b.cut.bottom) return a.cut.bottom < b.cut.bottom;
    return a.site != b.site ? a.site < b.site : a.hit < b.hit;
  };
  // Mostly found in order already: sorted only when not.
  if (!std::is_sorted(breaks.begin(), breaks.end(), before)) {
    std::sort(breaks.begin(), breaks.end(), before);
  }
  breaks.erase(std::unique(breaks.begin(), breaks.end(),
                           [](const HitBreak& a, const HitBreak& b) { return a.cut == b.cut; }),
               breaks.end());
}

std::size_t EndsLength(const Break& cut) {
  if (cut.overhang == 0) return 5;  // "blunt"
  return 2 + static_cast<std::size_t>(cut.overhang > 0 ? cut.overhang : -cut.overhang);
}

char* WriteEnds(char* at, const Break& cut, std::string_view bases) {
  if (cut.overhang == 0) return std::copy_n("blunt", 5, at);
  *at++ = cut.overhang > 0 ? '5' : '3';
  *at++ = '\'';
  // The overhang's bases follow the cut made first along the top strand.
  const std::size_t size = bases.size();
  std::size_t from = cut.overhang > 0 ? cut.top : cut.bottom;
  const std::size_t length = EndsLength(cut) - 2;
  for (std::size_t k = 0; k < length && size > 0; ++k, ++from) {
    if (from >= size) from -= size;  // round the origin
    const char base = bases[from];
    *at++ = base >= 'a' && base <= 'z' ? static_cast<char>(base - 'a' + 'A') : base;
  }
  return at;
}

std::string EndsOf(const Break& cut, std::string_view bases) {
  std::string ends(EndsLength(cut), ' ');
  ends.resize(static_cast<std::size_t>(WriteEnds(ends.data(), cut, bases) - ends.data()));
  return ends;
}

std::optional<std::string> FixedEnds(const EnzymeSite& site, std::size_t pair, bool bottom) {
  const CutPair& cuts = site.pairs[pair];
  if (cuts.top == cuts.bottom) return "blunt";
  const auto length = static_cast<long>(site.bases.size());
  // The break as the top strand has it, counted from the hit's first base.
  const long top = bottom ? length - cuts.bottom : cuts.top;
  const long other = bottom ? length - cuts.top : cuts.bottom;
  std::string ends = top < other ? "5'" : "3'";
  for (long at = std::min(top, other); at < std::max(top, other); ++at) {
    if (at < 0 || at >= length) return std::nullopt;
    // Read on the bottom strand, the top strand's base here pairs with the site's letter.
    const std::size_t letter = static_cast<std::size_t>(bottom ? length - 1 - at : at);
    BaseSet set = BaseSetOfIupacLetter(site.bases[letter]);
    if (bottom) set = ComplementSet(set);
    if (std::popcount(set) != 1) return std::nullopt;
    ends += "ACGT"[std::countr_zero(set)];
  }
  return ends;
}

std::string EndsOfPair(const EnzymeSite& site, const CutPair& pair) {
  if (pair.top == pair.bottom) return "blunt";
  std::string ends = pair.top < pair.bottom ? "5'" : "3'";
  const auto length = static_cast<long>(site.bases.size());
  for (long at = std::min(pair.top, pair.bottom); at < std::max(pair.top, pair.bottom); ++at) {
    ends += at >= 0 && at < length ? site.bases[static_cast<std::size_t>(at)] : 'N';
  }
  return ends;
}

std::vector<std::size_t> TopCuts(const std::vector<HitBreak>& breaks) {
  std::vector<std::size_t> cuts;
  cuts.reserve(breaks.size());
  for (const HitBreak& found : breaks) cuts.push_back(found.cut.top);
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  return cuts;
}

std::vector<Fragment> FragmentsOf(const std::vector<std::size_t>& cuts, std::size_t size,
                                  bool circular) {
  std::vector<Fragment> pieces;
  if (cuts.empty()) {
    pieces.push_back({size, 1, size, std::nullopt, std::nullopt});
    return pieces;
  }
  const std::size_t lastCut = cuts.size() - 1;
  // A circle cut after its last base has no piece across the origin: the one from the last cut
  // round to the first starts at base 1, and comes first.
  const bool fromTheOrigin = circular && cuts[lastCut] == size;
  if (!circular) {
    pieces.push_back({cuts[0], 1, cuts[0], std::nullopt, 0});
  } else if (fromTheOrigin) {
    pieces.push_back({cuts[0], 1, cuts[0], lastCut, 0});
  }
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    pieces.push_back({cuts[k + 1] - cuts[k], cuts[k] + 1, cuts[k + 1], k, k + 1});
  }
  if (!circular) {
    pieces.push_back({size - cuts[lastCut], cuts[lastCut] + 1, size, lastCut, std::nullopt});
  } else if (!fromTheOrigin) {
    // The piece across the origin, from the last cut round to the first.
    pieces.push_back({size - cuts[lastCut] + cuts[0], cuts[lastCut] + 1, cuts[0], lastCut, 0});
  }
  return pieces;
}

}  // namespace enzsplit
