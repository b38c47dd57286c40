/*
 * Turns a command line into one call of a command's function and passes its exit status back.
 * RunEnzcat wraps RunCommand, which answers help and version requests itself, looks up the first
 * argument in a table and hands the rest to the function found there. The caller's CommandIo goes
 * along by reference, so all of them write through the same streams.
 */
#include "enzcat/enzcat_command.h"

#include <new>
#include <string>
#include <string_view>

#include "enzcat/cli/command_line.h"
#include "enzcat/commands/check_command.h"
#include "enzcat/commands/diff_command.h"
#include "enzcat/commands/import_command.h"
#include "enzcat/commands/map_command.h"
#include "enzcat/commands/suppliers_command.h"

namespace enzsplit::enzcat {
namespace {

constexpr std::string_view kOverview =
    "Usage: enzcat COMMAND [OPTION]... FILE...\n"
    "\n"
    "Checks restriction enzyme catalogues for enzsplit, builds them from REBASE, and\n"
    "maps their enzymes on DNA sequences.\n"
    "\n"
    "Commands:\n"
    "  check      report what in a catalogue enzsplit would read otherwise than its\n"
    "             owner may think; --against WITHREFM compares it with REBASE too\n"
    "  import     write a catalogue of the enzymes of a REBASE withrefm file\n"
    "  diff       list the enzymes two catalogues hold differently\n"
    "  suppliers  list a withrefm file's suppliers and how many enzymes each sells\n"
    "  map        show where a catalogue's enzymes cut DNA sequences\n"
    "\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "\n"
    "Run 'enzcat COMMAND --help' for a command's options and exit statuses, and see\n"
    "enzcat(1).\n";

// One row of the dispatch table. The functions share one signature, so RunCommand can call
// whichever row matches.
struct Command {
  std::string_view name;
  int (*run)(const CommandIo&, const std::vector<std::string>&);
};

// A new command needs a row here, and its name also in kOverview and in both usage errors of
// RunCommand, which spell the list out.
constexpr Command kCommands[] = {{"check", CheckCommand},
                                 {"import", ImportCommand},
                                 {"diff", DiffCommand},
                                 {"suppliers", SuppliersCommand},
                                 {"map", MapCommand}};

int RunCommand(const CommandIo& io, const std::vector<std::string>& arguments) {
  if (arguments.empty())
    return UsageError(io, "", "a command is needed: check, import, diff, suppliers or map");
  const std::string& name = arguments[0];
  // Only the first argument is tested, so "enzcat diff --help" passes by here and reaches
  // DiffCommand with --help as its argument.
  if (name == "--help" || name == "-h") return Help(io, kOverview);
  if (name == "--version") return Help(io, "enzcat " ENZSPLIT_VERSION "\n");
  for (const Command& command : kCommands) {
    if (command.name == name) {
      // The command's own name is dropped: "diff a.enz b.enz" arrives as the two file names.
      return command.run(io, std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    }
  }
  return UsageError(io, "", "unknown command " + name + " (check, import, diff, suppliers or map)");
}

}  // namespace

int RunEnzcat(const CommandIo& io, const std::vector<std::string>& arguments) {
  // Only std::bad_alloc is handled; any other exception goes on to the caller.
  try {
    return RunCommand(io, arguments);
  } catch (const std::bad_alloc&) {
    // Everything the command held is freed by now, and a temporary file removed by its owner
    // on the way out; the message itself needs no memory.
    WriteAll(io.files, io.err, "enzcat: out of memory\n");
    return 2;
  }
}

}  // namespace enzsplit::enzcat
