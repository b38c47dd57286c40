#include "sitesearch/enzyme_hits.h"

#include <algorithm>

namespace enzsplit {

void EnzymeHits::Sort() {
  const auto before = [](const SiteHit& a, const SiteHit& b) {
    return a.start != b.start ? a.start < b.start : !a.bottom && b.bottom;
  };
  if (ordered_) return;
  std::vector<SiteHit> hits(begin(), end());
  std::sort(hits.begin(), hits.end(), before);
  starts_.clear();
  bottoms_.clear();
  for (const SiteHit& hit : hits) push_back(hit);
  ordered_ = true;
}

}  // namespace enzsplit
