#include "enzcat/cli/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <string>

namespace enzsplit::enzcat {

int UsageError(const CommandIo& io, std::string_view command, std::string_view problem) {
  const std::string where = command.empty() ? "enzcat" : "enzcat " + std::string(command);
  TellOnStandardError(io, where + ": " + std::string(problem));
  TellOnStandardError(io, "Try '" + where + " --help'.");
  return 2;
}

int RefuseClosedOutput(const CommandIo& io) {
  if (!io.outClosed) return 0;
  ReportProblem(io, "standard output is closed");
  return 2;
}

int RefuseOutputOntoAnInput(const CommandIo& io, const std::vector<std::string_view>& inputs) {
  // Only a regular file can be written over while it is read: a terminal, a pipe or /dev/null
  // may well be both.
  FileStatus out;
  if (io.files.StatusOf(io.out, out) != 0 || out.kind != FileKind::Regular) return 0;
  for (std::string_view input : inputs) {
    FileStatus in;
    const int found = input == "-" ? io.files.StatusOf(STDIN_FILENO, in)
                                   : io.files.Status(std::string(input).c_str(), in);
    if (found == 0 && in.SameFileAs(out)) {
      ReportProblem(io, "standard output is " +
                            (input == "-" ? std::string("standard input") : std::string(input)) +
                            " itself: refusing to write over an input");
      return 2;
    }
  }
  return 0;
}

int Help(const CommandIo& io, std::string_view usage) {
  // Help for a standard output closed at start would be lost.
  if (const int status = RefuseClosedOutput(io)) return status;
  if (int error = WriteAll(io.files, io.out, usage)) {
    ReportOutputFailure(io, error);
    return 2;
  }
  return 0;
}

bool StandardInputTwice(std::vector<std::string_view> operands) {
  return std::count(operands.begin(), operands.end(), "-") > 1;
}

}  // namespace enzsplit::enzcat
