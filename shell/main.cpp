#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "catalogue/enzyme_catalogue.h"
#include "console/key_reader.h"
#include "console/signals.h"
#include "console/teletype_console.h"
#include "console/terminal_console.h"
#include "files/file_replacement.h"
#include "files/file_system.h"
#include "files/standard_descriptors.h"
#include "files/temporary_file_guard.h"
#include "shell/command_line.h"
#include "shell/program_info.h"
#include "shell/run_failure_report.h"
#include "shell/run_sequence.h"

namespace {

// The full-screen console when both standard input and output are a terminal that terminfo
// describes well enough; plain lines otherwise (scripts, pipes, logs).
std::unique_ptr<enzsplit::TextConsole> StartConsole() {
  const int keyStringWaitMs = enzsplit::KeyStringWaitFromEnvironment(std::getenv("ESCDELAY"));
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
    if (auto terminal =
            enzsplit::TerminalConsole::Open(STDIN_FILENO, STDOUT_FILENO, keyStringWaitMs)) {
      return terminal;
    }
  }
  return std::make_unique<enzsplit::TeletypeConsole>(STDIN_FILENO, STDOUT_FILENO, keyStringWaitMs);
}

// Text in ASCII reads the same in every locale, so the locale (files to open and map) is loaded
// only when the one outside text, the path, has other bytes. The terminal console loads it for
// itself, as it draws in the locale's encoding.
bool PathNeedsTheLocale(int argc, char** argv) {
  if (argc < 2 || argv[1] == nullptr) return false;
  for (const char* c = argv[1]; *c != '\0'; ++c) {
    if (static_cast<unsigned char>(*c) >= 128) return true;
  }
  return false;
}

// The help or version text. A standard output that cannot take it is an error with status 2,
// as in enzcat: one closed at start (the text would be lost), one that fails, and a reader that
// stopped reading (EPIPE, told by the status alone: SIGPIPE is ignored here as it is for the
// rest of the run, so the program does not die of it).
int PrintInfo(enzsplit::FileSystem& files, std::string_view text, bool outputClosed) {
  if (outputClosed) {
    enzsplit::WriteAll(files, STDERR_FILENO, "enzsplit: standard output is closed\n");
    return 2;
  }
  ::signal(SIGPIPE, SIG_IGN);
  const int error = enzsplit::WriteAll(files, STDOUT_FILENO, text);
  if (error == 0) return 0;
  if (error != EPIPE) {
    enzsplit::WriteAll(files, STDERR_FILENO,
                       "enzsplit: standard output: " + std::string(std::strerror(error)) + "\n");
  }
  return 2;
}

// What the user is to know of a subfile, said on standard error where that is not the terminal
// the screen is drawn on (a log, a pipe): the screen's texts stay as they are.
class StandardErrorNotices final : public enzsplit::SubfileNotices {
 public:
  explicit StandardErrorNotices(enzsplit::FileSystem& files) : files_(files) {}
  void Tell(const char* subfile, std::string_view copy) override {
    Say(subfile, enzsplit::EarlierCopyText(copy));
  }
  void TellInPlaceWithoutCopy(const char* subfile) override {
    Say(subfile,
        "its directory takes no new file: written in place, with no copy of its old text beside "
        "it (only kill -9 while it is written can leave it torn)");
  }
  void TellRemoved(const char* subfile, std::string_view temporary) override {
    Say(subfile, enzsplit::RemovedTemporaryText(temporary));
  }

 private:
  void Say(const char* subfile, const std::string& text) {
    if (::isatty(STDERR_FILENO)) return;
    enzsplit::WriteAll(files_, STDERR_FILENO,
                       "enzsplit: " + std::string(subfile) + ": " + text + "\n");
  }

  enzsplit::FileSystem& files_;
};

}  // namespace

int main(int argc, char** argv) {
  const bool outputClosed = (enzsplit::EnsureStandardDescriptors() & (1u << STDOUT_FILENO)) != 0;
  enzsplit::PosixFileSystem files(enzsplit::BreakRequested);
  switch (enzsplit::InfoRequestFromArguments(argc, argv, files)) {
    case enzsplit::InfoRequest::Help:
      return PrintInfo(files, enzsplit::HelpText(), outputClosed);
    case enzsplit::InfoRequest::Version:
      return PrintInfo(files, enzsplit::VersionText(), outputClosed);
    case enzsplit::InfoRequest::None:
      break;
  }

  // Paths are decoded, and shown, in the user's encoding.
  if (PathNeedsTheLocale(argc, argv)) std::setlocale(LC_CTYPE, "");
  enzsplit::InstallSignalHandlers();
  std::unique_ptr<enzsplit::TextConsole> console = StartConsole();
  // A load that waits on a FIFO still draws the screen again after a resize or a resume.
  files.SetCatchUp([&console] { console->CatchUp(); });
  static enzsplit::EnzymeCatalogue catalogue;
  enzsplit::SignalTemporaryFileWatch watch;

  StandardErrorNotices notice(files);
  const enzsplit::RunOutcome outcome = enzsplit::RunSequence(
      *console, enzsplit::SourcePathFromArguments(argc, argv), catalogue, files, watch, &notice);

  // The one way out: what ends the run is written here, the terminal given back, the status
  // returned. A break noted after the last key or file operation still counts as one.
  if (outcome.failure && !enzsplit::IsBreakError(outcome.failure->errorNumber)) {
    console->Finish(enzsplit::Ending::FreshLine);
    return enzsplit::WriteRunFailure(*outcome.failure, files);
  }
  if (outcome.interrupted || enzsplit::BreakRequested()) {
    console->Finish(enzsplit::Ending::Break);
    return enzsplit::kBreakExitStatus;
  }
  console->Finish();
  return outcome.exitStatus;
}
