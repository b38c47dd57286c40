#include "enzcat/map_results.h"

#include <algorithm>

namespace enzsplit::enzcat {

void MapResults::Take(const std::vector<EnzymeHits>& hits, std::string_view bases, bool circular,
                      bool withBreaks) {
  hits_ = &hits;
  bases_ = bases;
  circular_ = circular;
  const std::size_t count = enzymes_.enzymes.size();
  // Emptied, not made anew: a file of many short records costs no allocation a record.
  breaks_.resize(count);
  cutKnown_.assign(count, true);
  more_.assign(count, false);
  sitesFound_.assign(count, 0);
  for (std::size_t index = 0; index < count; ++index) {
    std::vector<HitBreak>& breaks = breaks_[index];
    breaks.clear();
    for (const std::uint32_t site : enzymes_.enzymes[index].sites) {
      const EnzymeHits& found = HitsOfSite(site);
      const EnzymeSite& enzymeSite = enzymes_.sites[site];
      sitesFound_[index] += found.hits.size();
      if (found.more) more_[index] = true;
      if (!enzymeSite.cutKnown()) cutKnown_[index] = false;
      if (withBreaks && !found.hits.empty()) {
        AddBreaks(enzymeSite, site, found.hits, bases.size(), circular, breaks);
      }
    }
    if (!cutKnown_[index]) {
      breaks.clear();
    } else if (breaks.size() > 1) {
      KeepDistinctBreaks(breaks);
    }
  }
}

bool MapResults::Within(std::size_t cut, const ShowFilter& filter) const {
  if (!filter.within) return true;
  const auto [first, last] = *filter.within;
  // A cut after base c lies within bases A..B from just before A to just after B.
  if (first <= last) return cut + 1 >= first && cut <= last;
  return cut + 1 >= first || cut <= last;
}

bool MapResults::Shown(std::size_t enzyme, const ShowFilter& filter) const {
  if (!cutKnown_[enzyme]) return false;
  const std::size_t count = breaks_[enzyme].size();
  if (filter.cuts && (more_[enzyme] || count < filter.cuts->first || count > filter.cuts->second)) {
    return false;
  }
  if (filter.within) {
    if (count == 0 || more_[enzyme]) return false;
    return std::all_of(breaks_[enzyme].begin(), breaks_[enzyme].end(), [&](const HitBreak& b) {
      return Within(b.cut.top, filter) && Within(b.cut.bottom, filter);
    });
  }
  return filter.cuts || sitesFound_[enzyme] > 0;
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
