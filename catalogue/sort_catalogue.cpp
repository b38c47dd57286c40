#include "catalogue/sort_catalogue.h"

#include <algorithm>
#include <numeric>

namespace enzsplit {

void SortCatalogue(EnzymeCatalogue& catalogue) {
  const int count = catalogue.count;
  // Sort an index table, then move the entries: each once, instead of at every exchange.
  std::array<std::int16_t, kMaxEntries> order;
  std::iota(order.begin(), order.begin() + count, std::int16_t{0});
  std::sort(order.begin(), order.begin() + count, [&](std::int16_t a, std::int16_t b) {
    return catalogue.lines[a] < catalogue.lines[b];
  });

  // Put each entry where the order says, in place: follow each cycle of the permutation once,
  // holding its first entry aside, so no second catalogue is needed.
  std::array<bool, kMaxEntries> placed{};
  for (int start = 0; start < count; ++start) {
    if (placed[start]) continue;
    const EntryLine line = catalogue.lines[start];
    const EntrySite site = catalogue.sites[start];
    int k = start;
    while (order[k] != start) {
      catalogue.lines[k] = catalogue.lines[order[k]];
      catalogue.sites[k] = catalogue.sites[order[k]];
      placed[k] = true;
      k = order[k];
    }
    catalogue.lines[k] = line;
    catalogue.sites[k] = site;
    placed[k] = true;
  }
}

}  // namespace enzsplit
