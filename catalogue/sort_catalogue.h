#pragma once

#include "catalogue/enzyme_catalogue.h"

namespace enzsplit {

// Puts entries 1..count into ascending bytewise order of their whole lines, moving each site
// with its line. Entries with equal lines have equal sites, so the result is fully determined.
void SortCatalogue(EnzymeCatalogue& catalogue);

}  // namespace enzsplit
