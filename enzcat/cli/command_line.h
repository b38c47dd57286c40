#pragma once

#include <string_view>
#include <vector>

#include "enzcat/cli/command_io.h"
#include "enzcat/cli/command_options.h"

namespace enzsplit::enzcat {

// What every command's command line shares: --help, and how a wrong one is told.
inline constexpr int kHelp = 'h';
inline constexpr CommandOption kHelpOption = {"help", 0, "", kHelp, "show this help"};

// A command line that cannot be run: one line saying why, one saying where help is. Returns 2.
int UsageError(const CommandIo& io, std::string_view command, std::string_view problem);
// A command whose standard output was closed at start would lose what it reports: it fails
// before reading anything, as coreutils do. 0, or the status to end with.
int RefuseClosedOutput(const CommandIo& io);
// A command whose standard output is a regular file that it also reads (`>>` or `1<>` onto an
// input) would write over its own input: it fails before reading anything. 0, or the status.
int RefuseOutputOntoAnInput(const CommandIo& io, const std::vector<std::string_view>& inputs);
// Writes a help text to standard output; the exit status.
int Help(const CommandIo& io, std::string_view usage);
// Standard input can be read once: "-" may stand for one input operand only.
bool StandardInputTwice(std::vector<std::string_view> operands);

}  // namespace enzsplit::enzcat
