#include "sitesearch/cuts.h"

#include <algorithm>

namespace enzsplit {

std::optional<std::size_t> CutOf(const EnzymeSite& enzyme, const SiteHit& hit, std::size_t size,
                                 bool circular) {
  if (!enzyme.cut || size == 0) return std::nullopt;
  const std::size_t length = enzyme.bases.size();
  // Read on the bottom strand, the site's first base is the top strand's last of the hit.
  const std::size_t left = hit.bottom ? hit.start + length - *enzyme.cut : hit.start + *enzyme.cut;
  if (!circular) {
    if (left == 0 || left >= size) return std::nullopt;
    return left;
  }
  const std::size_t within = left % size;
  return within == 0 ? size : within;
}

std::vector<std::size_t> DistinctCuts(const EnzymeSite& enzyme, const std::vector<SiteHit>& hits,
                                      std::size_t size, bool circular) {
  std::vector<std::size_t> cuts;
  for (const SiteHit& hit : hits) {
    if (const auto cut = CutOf(enzyme, hit, size, circular)) cuts.push_back(*cut);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  return cuts;
}

std::size_t NumberOfCuts(const EnzymeSite& enzyme, const std::vector<SiteHit>& hits,
                         std::size_t size, bool circular) {
  if (!enzyme.cut) return hits.size();
  return DistinctCuts(enzyme, hits, size, circular).size();
}

std::vector<Fragment> FragmentsOf(const std::vector<std::size_t>& cuts, std::size_t size,
                                  bool circular) {
  std::vector<Fragment> pieces;
  if (cuts.empty()) {
    pieces.push_back({size, 1, size, std::nullopt, std::nullopt});
    return pieces;
  }
  if (!circular) {
    pieces.push_back({cuts[0], 1, cuts[0], std::nullopt, 0});
  }
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    pieces.push_back({cuts[k + 1] - cuts[k], cuts[k] + 1, cuts[k + 1], k, k + 1});
  }
  const std::size_t lastCut = cuts.size() - 1;
  if (!circular) {
    pieces.push_back({size - cuts[lastCut], cuts[lastCut] + 1, size, lastCut, std::nullopt});
  } else {
    // The piece across the origin, from the last cut round to the first.
    const std::size_t first = cuts[lastCut] == size ? 1 : cuts[lastCut] + 1;
    pieces.push_back({size - cuts[lastCut] + cuts[0], first, cuts[0], lastCut, 0});
  }
  return pieces;
}

}  // namespace enzsplit
