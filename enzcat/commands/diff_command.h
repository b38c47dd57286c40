#pragma once

#include <string>
#include <vector>

#include "enzcat/cli/command_io.h"

namespace enzsplit::enzcat {

// How many entries a catalogue given to diff may have: a catalogue holds 300, the rest is room
// for files being merged. The bound keeps diff's memory small whatever it is given.
inline constexpr long kMaxDiffEntries = 10000;

// `enzcat diff OLD NEW`: the entries only in OLD, only in NEW, and those whose site or cut
// changed, matched by name (the k-th entry of a repeated name with the k-th, a repeat told on a
// line of its own), each on one line with its sites and the subfiles it enters or leaves; then
// a summary. Returns the exit status: 0 the same enzymes with the same sites and
// cuts, 1 they differ, 2 a file cannot be read or standard output cannot be written.
int RunDiff(const CommandIo& io, const std::string& oldPath, const std::string& newPath);

// `enzcat diff OLD NEW`: its command line, then RunDiff; the exit status.
int DiffCommand(const CommandIo& io, const std::vector<std::string>& arguments);

}  // namespace enzsplit::enzcat
