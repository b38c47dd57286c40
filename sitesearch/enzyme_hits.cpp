#include "sitesearch/enzyme_hits.h"

#include <algorithm>

namespace enzsplit {

void EnzymeHits::Append(const EnzymeHits& later) {
  found += later.found;
  more = more || later.more;
  if (later.empty()) return;
  const std::size_t k = starts_.size();
  if (k > 0 && !later.ordered_) ordered_ = false;
  if (k > 0) {
    const SiteHit first = later[0];
    if (first.start < starts_.back() || (first.start == starts_.back() && !first.bottom)) {
      ordered_ = false;
    }
  } else {
    ordered_ = later.ordered_;
  }
  starts_.insert(starts_.end(), later.starts_.begin(), later.starts_.end());
  // The later bits after these, `k` places on: whole words when k is a multiple of 64.
  if (later.bottoms_.empty()) return;
  const std::size_t shift = k & 63;
  bottoms_.resize((k >> 6) + 1, 0);
  bottoms_.resize((starts_.size() + 63) >> 6, 0);
  for (std::size_t word = 0; word < later.bottoms_.size(); ++word) {
    const std::uint64_t bits = later.bottoms_[word];
    const std::size_t at = (k >> 6) + word;
    bottoms_[at] |= bits << shift;
    if (shift != 0 && at + 1 < bottoms_.size()) bottoms_[at + 1] |= bits >> (64 - shift);
  }
}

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
