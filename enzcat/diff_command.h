#pragma once

#include <string>

#include "enzcat/command_io.h"

namespace enzsplit::enzcat {

// `enzcat diff OLD NEW`: the entries only in OLD, only in NEW, and those whose site or cut
// changed, matched by name, each on one line with its sites and the subfiles it enters or
// leaves; then a summary. Returns the exit status: 0 the same enzymes with the same sites and
// cuts, 1 they differ, 2 a file cannot be read or standard output cannot be written.
int RunDiff(const CommandIo& io, const std::string& oldPath, const std::string& newPath);

}  // namespace enzsplit::enzcat
