#pragma once

#include <string>
#include <vector>

#include "enzcat/cli/command_io.h"

namespace enzsplit::enzcat {

// Runs the enzcat command line `arguments` (without the program's name) on `io` and returns
// the exit status. Running out of memory anywhere is an error with status 2: what the command
// held is released on the way out, and a temporary file removed.
int RunEnzcat(const CommandIo& io, const std::vector<std::string>& arguments);

}  // namespace enzsplit::enzcat
