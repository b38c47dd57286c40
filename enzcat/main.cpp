// enzcat: checks enzyme catalogues and builds them from REBASE, for enzsplit.
#include <unistd.h>

#include <clocale>
#include <string>
#include <vector>

#include "enzcat/cli/command_io.h"
#include "enzcat/enzcat_command.h"
#include "files/signal_policy.h"
#include "files/standard_descriptors.h"
#include "files/temporary_file_guard.h"

int main(int argc, char** argv) {
  // A closed standard descriptor would otherwise be taken by the first file opened: the
  // catalogue being written would receive the messages meant for standard error.
  const unsigned closed = enzsplit::EnsureStandardDescriptors();
  // Before any temporary file exists, so that every signal that ends the program removes it.
  enzsplit::InstallSignalPolicy({});
  std::setlocale(LC_CTYPE, "");
  enzsplit::PosixFileSystem files;
  enzsplit::SignalTemporaryFileWatch watch;
  const enzsplit::enzcat::CommandIo io{files, watch, STDOUT_FILENO, STDERR_FILENO,
                                       (closed & (1u << STDOUT_FILENO)) != 0};
  return enzsplit::enzcat::RunEnzcat(io, std::vector<std::string>(argv + 1, argv + argc));
}
