#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "enzcat/cli/command_io.h"
#include "enzcat/map/map_results.h"
#include "enzcat/sources/map_enzymes.h"

namespace enzsplit::enzcat {

// The bases of --within's region on both strands, 60 a block, each break of a shown enzyme
// marked where it cuts: '\' above the top strand's last base before its top cut, '/' below the
// bottom strand's before its bottom cut (the overhang lies between the two), the enzyme's name
// above its top cut's mark, names that would meet stacked a row higher. Within 80 columns. EcoRI
// (G/AATTC) at bases 403-408: its name over base 403, '\' under it, then "      401  AGGAATTCAA",
// "           TCCTTAAGTT" and '/' under base 407.
void WriteBasesPicture(OutputStream& out, const MapEnzymes& enzymes, const MapResults& results,
                       const ShowFilter& filter);

// The ruler's labels under a line of `width` columns for a sequence of `size` bases: the tick
// columns' base numbers (`ticks` + 1 ticks, the first and last at the ends), each left out that
// would meet the one before, the last always there.
std::string RulerLabels(std::size_t size, std::size_t width, std::size_t ticks);

}  // namespace enzsplit::enzcat
