#include "catalogue/sort_catalogue.h"

#include <algorithm>
#include <numeric>

namespace enzsplit {

void SortCatalogue(EnzymeCatalogue& catalogue) {
  const int count = catalogue.count;
  // Sort an index table, then gather: each entry is moved once instead of at every exchange.
  std::array<std::int16_t, MaxEntries> order;
  std::iota(order.begin(), order.begin() + count, std::int16_t{0});
  std::sort(order.begin(), order.begin() + count, [&](std::int16_t a, std::int16_t b) {
    return catalogue.lines[a] < catalogue.lines[b];
  });

  EnzymeCatalogue sorted;
  for (int k = 0; k < count; ++k) {
    sorted.lines[k] = catalogue.lines[order[k]];
    sorted.sites[k] = catalogue.sites[order[k]];
  }
  std::copy_n(sorted.lines.begin(), count, catalogue.lines.begin());
  std::copy_n(sorted.sites.begin(), count, catalogue.sites.begin());
}

}  // namespace enzsplit
