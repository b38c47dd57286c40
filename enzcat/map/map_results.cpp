/*
 * Turns the hits found in one sequence into each enzyme's breaks, and decides from them which
 * enzymes a filter shows. The constructor turns the enzymes' site lists round into a flat table
 * from searched site to enzymes; FillFromHits walks it for every sequence, and the queries then
 * answer for the last one filled. Hits and bases are kept by pointer and view, so both have to
 * outlive those queries. Enzymes whose breaks are held elsewhere go through the same test as those
 * filled here.
 */
#include "enzcat/map/map_results.h"

#include <algorithm>
#include <bit>

namespace enzsplit::enzcat {

MapResults::MapResults(const MapEnzymes& enzymes, const SiteSearch& search)
    : enzymes_(enzymes),
      search_(search),
      breaks_(enzymes.enzymes.size()),
      cutKnown_(enzymes.enzymes.size(), true),
      more_(enzymes.enzymes.size(), false),
      sitesFound_(enzymes.enzymes.size(), 0),
      withSiteBits_((enzymes.enzymes.size() + 63) / 64, 0) {
  std::vector<std::vector<std::uint32_t>> enzymesOfSearched(enzymes.sites.size());
  for (std::uint32_t index = 0; index < enzymes.enzymes.size(); ++index) {
    for (const std::uint32_t site : enzymes.enzymes[index].sites) {
      // One site of unknown cut makes the whole enzyme unknown: its breaks would be incomplete, so
      // none are worked out and no filter shows it.
      if (!enzymes.sites[site].cutKnown()) cutKnown_[index] = false;
      std::vector<std::uint32_t>& sharers = enzymesOfSearched[search.SearchedAs(site)];
      // Enzymes come in increasing order, so a repeat, from two sites of one enzyme that share a
      // search, can only be the last entry.
      if (sharers.empty() || sharers.back() != index) sharers.push_back(index);
    }
  }
  sharersFrom_.reserve(enzymesOfSearched.size() + 1);
  for (const std::vector<std::uint32_t>& sharers : enzymesOfSearched) {
    // Lists {0, 2}, {} and {1} become starts 0, 2, 2, 3 over sharers 0, 2, 1; the closing start
    // pushed after the loop lets the last site read its end as the others do.
    sharersFrom_.push_back(static_cast<std::uint32_t>(sharers_.size()));
    sharers_.insert(sharers_.end(), sharers.begin(), sharers.end());
  }
  sharersFrom_.push_back(static_cast<std::uint32_t>(sharers_.size()));
}

void MapResults::FillFromHits(const std::vector<EnzymeHits>& hits,
                              const std::vector<std::uint32_t>& withHits, std::string_view bases,
                              bool circular, bool withBreaks) {
  hits_ = &hits;
  bases_ = bases;
  circular_ = circular;
  // Only the enzymes with sites in the last sequence have anything to empty, only those with
  // sites in this one anything to work out: a file of reads costs what its hits cost.
  if (counted_) {
    // This walks the last sequence's enzymes, so it has to come before withSites_ is cleared;
    // otherwise their old breaks would be added to the new ones.
    for (const std::uint32_t index : withSites_) {
      breaks_[index].clear();
      more_[index] = false;
      sitesFound_[index] = 0;
    }
  }
  counted_ = withBreaks;
  withSites_.clear();
  std::size_t lowest = withSiteBits_.size(), highest = 0;  // the words with a bit set
  for (const std::uint32_t searched : withHits) {
    for (std::uint32_t k = sharersFrom_[searched]; k < sharersFrom_[searched + 1]; ++k) {
      const std::uint32_t index = sharers_[k];
      withSiteBits_[index / 64] |= std::uint64_t{1} << (index % 64);
      lowest = std::min<std::size_t>(lowest, index / 64);
      highest = std::max<std::size_t>(highest, index / 64);
    }
  }
  for (std::size_t word = lowest; word <= highest; ++word) {
    // Each round takes the lowest set bit and clears it, which gives increasing indices: bits 1
    // and 3 of word 1 are enzymes 65 and 67.
    for (std::uint64_t bits = withSiteBits_[word]; bits != 0; bits &= bits - 1) {
      withSites_.push_back(static_cast<std::uint32_t>(word * 64 + std::countr_zero(bits)));
    }
    // Emptied here so that the next sequence starts from zero bits without a pass over every word.
    withSiteBits_[word] = 0;
  }
  if (!withBreaks) return;
  for (const std::uint32_t index : withSites_) {
    std::vector<HitBreak>& breaks = breaks_[index];
    for (const std::uint32_t site : enzymes_.enzymes[index].sites) {
      const EnzymeHits& found = HitsOfSite(site);
      sitesFound_[index] += found.size();
      if (found.more) more_[index] = true;
      // An enzyme of unknown cut still has its sites counted, but gets no breaks.
      if (cutKnown_[index] && !found.empty()) {
        AddBreaks(enzymes_.sites[site], site, found, bases.size(), circular, breaks);
      }
    }
    if (breaks.size() > 1) KeepDistinctBreaks(breaks);
  }
}

bool MapResults::Within(std::size_t cut, const ShowFilter& filter) const {
  return !filter.within || CutInRegion(cut, *filter.within);
}

bool MapResults::CutInRegion(std::size_t cut, std::pair<std::size_t, std::size_t> region) const {
  // A cut after base c lies within bases A..B from just before A to just after B.
  const auto lies = [first = region.first, last = region.second](std::size_t after) {
    // Bases 10..20 take cuts after 9 to 20; 90..10 takes those after 89 or later, or after 10 or
    // earlier. Adding 1 to the cut, not taking it from the region, keeps the unsigned values from
    // passing below 0.
    return first <= last ? after + 1 >= first && after <= last
                         : after + 1 >= first || after <= last;
  };
  // In a circle, the cut after its last base is the cut before its first: just before 1-B.
  return lies(cut) || (circular_ && cut == size() && lies(0));
}

bool MapResults::SiteWithin(std::size_t start, std::size_t length, const ShowFilter& filter) const {
  return !filter.within || SiteInRegion(start, length, *filter.within);
}

bool MapResults::SiteInRegion(std::size_t start, std::size_t length,
                              std::pair<std::size_t, std::size_t> region) const {
  const auto [first, last] = region;
  const std::size_t bases = first <= last ? last - first + 1 : size() - first + 1 + last;
  // How far into the region the site starts, counted on round the origin: a site that starts
  // before the region, or runs out of it, ends past the region's length.
  const std::size_t into = start >= first ? start - first : start + size() - first;
  // In a circle of 100 bases, 90..10 holds 21: a site of 6 from base 5 starts 15 in and just fits
  // (21), one from base 6 does not (22).
  return into + length <= bases;
}

bool MapResults::LeavesEnds(std::size_t enzyme, const ShowFilter& filter) const {
  if (!filter.ends) return true;
  using Ends = ShowFilter::Ends;
  for (const std::uint32_t site : enzymes_.enzymes[enzyme].sites) {
    const EnzymeSite& cut = enzymes_.sites[site];
    for (std::size_t k = 0; k < cut.pairCount; ++k) {
      // The bottom cut less the top one: above 0 a 5' overhang, below 0 a 3' one.
      const long overhang = cut.pairs[k].bottom - cut.pairs[k].top;
      const bool leaves = overhang == 0 ? *filter.ends == Ends::Blunt
                          : overhang > 0
                              ? *filter.ends == Ends::FivePrime || *filter.ends == Ends::Sticky
                              : *filter.ends == Ends::ThreePrime || *filter.ends == Ends::Sticky;
      // One fitting pair is enough, whatever the others leave: a top cut of 1 and a bottom cut of
      // 5 give 4, which passes for FivePrime and Sticky.
      if (leaves) return true;
    }
  }
  return false;
}

bool MapResults::IsShown(std::size_t enzyme, const ShowFilter& filter) const {
  return ShownWith(
      enzyme, filter, breaks_[enzyme],
      [](const HitBreak& b) {
        return std::pair{b.cut.top, b.cut.bottom};
      },
      more_[enzyme], sitesFound_[enzyme]);
}

bool MapResults::IsShownBy(std::size_t enzyme, const ShowFilter& filter,
                           std::span<const std::uint64_t> breaks, std::size_t sitesFound) const {
  return ShownWith(
      enzyme, filter, breaks,
      [](std::uint64_t b) {
        // The high 32 bits are the top cut, the low 32 the bottom one.
        return std::pair<std::size_t, std::size_t>{b >> 32, b & 0xffffffffu};
      },
      false, sitesFound);
}

template <typename Breaks, typename CutsOf>
bool MapResults::ShownWith(std::size_t enzyme, const ShowFilter& filter, const Breaks& breaks,
                           CutsOf cutsOf, bool more, std::size_t sitesFound) const {
  if (!cutKnown_[enzyme] || !LeavesEnds(enzyme, filter)) return false;
  const std::size_t count = breaks.size();
  // Past the cap the count is only a lower bound, so no range can be confirmed, even one that the
  // kept breaks fit.
  if (filter.cuts && (more || count < filter.cuts->first || count > filter.cuts->second)) {
    return false;
  }
  const auto inRegion = [&](std::pair<std::size_t, std::size_t> region) {
    return [this, region, &cutsOf](const auto& b) {
      const auto [top, bottom] = cutsOf(b);
      return CutInRegion(top, region) && CutInRegion(bottom, region);
    };
  };
  // A break among the hits not kept may lie in --cutting's region: known only of one that is.
  if (filter.cutting && std::none_of(breaks.begin(), breaks.end(), inRegion(*filter.cutting))) {
    return false;
  }
  if (filter.within) {
    // With no breaks all_of would be true, so an enzyme that does not cut is refused first; a
    // break not kept might lie outside the region.
    if (count == 0 || more) return false;
    return std::all_of(breaks.begin(), breaks.end(), inRegion(*filter.within));
  }
  // A --cuts range that includes 0 thus shows enzymes without a site, while --ends alone, or no
  // filter, asks for one.
  return filter.cuts || filter.cutting || sitesFound > 0;
}

DigestCuts CutsOfDigest(const MapEnzymes& enzymes, const MapResults& results,
                        const std::vector<std::size_t>& digest, std::string_view separator) {
  DigestCuts made;
  std::vector<std::pair<std::size_t, std::string>> cuts;
  for (std::size_t index : digest) {
    const std::string& name = enzymes.enzymes[index].name;
    made.names += (made.names.empty() ? "" : std::string(separator)) + name;
    for (std::size_t cut : TopCuts(results.BreaksOf(index))) cuts.emplace_back(cut, name);
  }
  // Sorted by place, then name, so equal cuts are neighbours and the loop need only compare with
  // the last one kept; made.names keeps the digest's own order.
  std::sort(cuts.begin(), cuts.end());
  for (const auto& [cut, name] : cuts) {
    if (!made.positions.empty() && made.positions.back() == cut) {
      made.makers.back() += "+" + name;
      continue;
    }
    made.positions.push_back(cut);
    made.makers.push_back(name);
  }
  return made;
}

}  // namespace enzsplit::enzcat
