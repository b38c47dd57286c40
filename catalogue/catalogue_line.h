#pragma once

#include <string_view>

#include "catalogue/enzyme_catalogue.h"

namespace enzsplit {

// The one reading of a catalogue line's layout, for enzsplit and every enzcat command: the name
// in columns 1-24, the site in columns 25-49 (kSequenceColumn to kLastSiteColumn).

// Columns 1-24 without the blanks after the name.
std::string_view NameOf(std::string_view line);
// Columns 25-49 as the line holds them (fewer when it is shorter).
std::string_view SiteColumns(std::string_view line);
// The entry's site as enzsplit keeps it: columns 25-49 with their first slash removed.
EntrySite SiteOfLine(std::string_view line);

}  // namespace enzsplit
