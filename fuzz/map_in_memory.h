#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/memory_file_system.h"

namespace enzsplit::fuzz {

// What one `enzcat map` run left: its exit status, standard output and standard error.
struct MapRun {
  int status = 0;
  std::string out;
  std::string err;
  bool operator==(const MapRun&) const = default;
};

// Runs `enzcat map ARGUMENTS...` on the files of `files`, standard output and standard error
// caught in memory; every descriptor the command opened is closed again.
MapRun RunMap(MemoryFileSystem& files, const std::vector<std::string>& arguments);

// One line of map's TSV, cut at its tabs.
using TsvRow = std::vector<std::string_view>;

// The lines after the header `header`, each of `columns` fields; the output must be empty or
// start with the header.
std::vector<TsvRow> TsvRows(std::string_view out, std::string_view header, std::size_t columns);

// A base number of the TSV (a whole number from 0, at most ten digits); none when the field is
// not one.
std::optional<std::size_t> BaseNumber(std::string_view field);

// What is wrong with a line of a break TSV for a record of `length` bases, or null: the site's
// first base, and both cuts but at an end of a linear record (a cut there is no cut), lie
// within the record, and a site of `siteLength` bases (0: not known) lies within a linear
// record whole.
const char* BreakProblem(const TsvRow& row, std::size_t length, bool circular,
                         std::size_t siteLength);

}  // namespace enzsplit::fuzz
