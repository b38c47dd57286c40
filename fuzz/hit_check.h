#pragma once

#include <string_view>

#include "fuzz/map_in_memory.h"
#include "sitesearch/enzyme_site.h"

namespace enzsplit::fuzz {

// What is wrong with a line of a break TSV for the record of `bases`, or null: besides what
// BreakProblem checks, the site is there, on the strand the line says (every place of it holds
// a base of its set; a letter that is no base matches nothing), and the cuts are those its pair
// gives there, or none where a cut falls at or past an end of a linear record or no cut is
// known.
const char* HitProblem(const TsvRow& row, std::string_view bases, bool circular,
                       const EnzymeSite& site);

}  // namespace enzsplit::fuzz
