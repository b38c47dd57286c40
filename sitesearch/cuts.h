#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "sitesearch/enzyme_site.h"
#include "sitesearch/site_search.h"

namespace enzsplit {

// Where one hit cuts: the top-strand number (1-based) of the base to the left of the cut on the
// strand the site is read from; none when the site has no cut or, in a linear sequence, the cut
// falls at one of its ends (it cuts nothing there). In a circular sequence every cut is given
// within 1..size, the cut between the last base and the first as `size`.
std::optional<std::size_t> CutOf(const EnzymeSite& enzyme, const SiteHit& hit, std::size_t size,
                                 bool circular);

// The distinct cuts of an enzyme's hits, in increasing order.
std::vector<std::size_t> DistinctCuts(const EnzymeSite& enzyme, const std::vector<SiteHit>& hits,
                                      std::size_t size, bool circular);

// How many times an enzyme cuts: its distinct cuts, or the number of its sites when its site has
// no cut.
std::size_t NumberOfCuts(const EnzymeSite& enzyme, const std::vector<SiteHit>& hits,
                         std::size_t size, bool circular);

// One piece of a digest: its first and last base (1-based; for the piece across the origin of a
// circular sequence, first > last) and the cuts that end it, as indices into the cut list (none
// at the ends of a linear sequence).
struct Fragment {
  std::size_t length;
  std::size_t first;
  std::size_t last;
  std::optional<std::size_t> leftCut;
  std::optional<std::size_t> rightCut;
};

// The pieces that cuts after the bases `cuts` (increasing, distinct) make of a sequence, in
// sequence order. A circular sequence without a cut is one piece of its whole length.
std::vector<Fragment> FragmentsOf(const std::vector<std::size_t>& cuts, std::size_t size,
                                  bool circular);

}  // namespace enzsplit
