#pragma once

#include <string>
#include <vector>

#include "enzcat/cli/command_io.h"

namespace enzsplit::enzcat {

// `enzcat suppliers WITHREFM`: one row per supplier letter, the header's suppliers first and
// then the letters only records carry, with the number of enzymes `enzcat import --supplier
// LETTER` alone would write and the supplier's name; then what --commercial would write.
// Returns the exit status: 0 listed, 2 the file cannot be read or is malformed, or standard
// output cannot be written.
int RunSuppliers(const CommandIo& io, const std::string& withrefm, const std::string& reference);

// `enzcat suppliers [--reference FILE] WITHREFM`: its command line, then RunSuppliers; the exit
// status.
int SuppliersCommand(const CommandIo& io, const std::vector<std::string>& arguments);

}  // namespace enzsplit::enzcat
