#pragma once

#include <string>
#include <vector>

#include "enzcat/cli/command_io.h"

namespace enzsplit::enzcat {

// `enzcat check FILE...`: the findings of each catalogue as "FILE:LINE:COLUMN: TEXT", then a
// summary line per file, on standard output. Returns the exit status: 0 when nothing was found,
// 1 when something was, 2 when a file cannot be read (told on standard error).
// With `against`, each entry is also compared with its record in that withrefm file, read once
// for all the catalogues: the differences are findings too, and the summary counts the entries
// that agree, differ, and are not in REBASE.
int RunCheck(const CommandIo& io, const std::vector<std::string>& paths,
             const std::string* against = nullptr);

// `enzcat check --table FILE`: one row per entry in catalogue order, with its site, whether it
// is palindromic, its effective length and the subfiles that will hold it.
int RunTable(const CommandIo& io, const std::string& path);

// `enzcat check [OPTION]... FILE...`: its command line, then RunCheck or RunTable; the exit status.
int CheckCommand(const CommandIo& io, const std::vector<std::string>& arguments);

}  // namespace enzsplit::enzcat
