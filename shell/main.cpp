#include <unistd.h>

#include <memory>

#include "catalogue/enzyme_catalogue.h"
#include "console/signals.h"
#include "console/teletype_console.h"
#include "console/terminal_console.h"
#include "shell/command_line.h"
#include "shell/run_failure_report.h"
#include "shell/run_sequence.h"

namespace {

// The full-screen console when both standard input and output are a terminal that terminfo
// describes well enough; plain lines otherwise (scripts, pipes, logs).
std::unique_ptr<enzsplit::TextConsole> StartConsole() {
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
    if (auto terminal = enzsplit::TerminalConsole::Open(STDIN_FILENO, STDOUT_FILENO)) {
      return terminal;
    }
  }
  return std::make_unique<enzsplit::TeletypeConsole>(STDIN_FILENO, STDOUT_FILENO);
}

}  // namespace

int main(int argc, char** argv) {
  enzsplit::InstallSignalHandlers();
  std::unique_ptr<enzsplit::TextConsole> console = StartConsole();
  static enzsplit::EnzymeCatalogue catalogue;

  const enzsplit::RunOutcome outcome =
      enzsplit::RunSequence(*console, enzsplit::SourcePathFromArguments(argc, argv), catalogue);
  if (outcome.failure) enzsplit::EndWithRunFailure(*console, *outcome.failure);
  console->Finish();
  return outcome.exitStatus;
}
