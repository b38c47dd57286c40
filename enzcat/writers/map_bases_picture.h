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

// A ruler of `width` columns for a sequence of `size` bases ticks at base 1, at round numbers
// (1, 2 or 5 times a power of ten, at most `ticks` steps of it across: 500, 1000, 1500 for 4,921
// bases) and at the last base. RulerTicks gives those bases, RulerMarks the line ('+' at each
// tick, '-' between), RulerLabels the labels under it: each tick's base number from its column,
// each left out that would meet the one before, the last always there, ending the line.
std::vector<std::size_t> RulerTicks(std::size_t size, std::size_t ticks);
std::string RulerMarks(std::size_t size, std::size_t width, std::size_t ticks);
std::string RulerLabels(std::size_t size, std::size_t width, std::size_t ticks);

}  // namespace enzsplit::enzcat
