#include "enzcat/enzcat_command.h"

#include <new>
#include <string>
#include <string_view>

#include "enzcat/check_command.h"
#include "enzcat/diff_command.h"
#include "enzcat/import_command.h"

namespace enzsplit::enzcat {
namespace {

constexpr std::string_view kUsage =
    "Usage: enzcat check FILE...\n"
    "       enzcat check --table FILE\n"
    "       enzcat check --against WITHREFM FILE...\n"
    "       enzcat diff OLD NEW\n"
    "       enzcat import [--names FILE] [--commercial] [--supplier LETTERS] [-o OUT]\n"
    "                     WITHREFM\n"
    "\n"
    "check   reports, as FILE:LINE:COLUMN: TEXT, what in a catalogue enzsplit would read\n"
    "        otherwise than its owner may think, then a summary per file; --table lists\n"
    "        every entry with its site, palindrome, effective length and subfiles;\n"
    "        --against compares every entry with its REBASE record as well.\n"
    "        Exit status 0: nothing found, 1: findings, 2: a file cannot be read.\n"
    "import  writes a catalogue from a REBASE withrefm file (format #31), IUPAC codes\n"
    "        translated, to standard output or OUT; --names keeps the enzymes listed in\n"
    "        FILE (EcoR1, BamHI-HF, ECORI and Kpn I are understood), --commercial those\n"
    "        sold commercially, --supplier those sold by one of the supplier LETTERS.\n"
    "        Exit status 0: written, 1: written, but listed enzymes missing or skipped,\n"
    "        2: malformed input, a usage or file error, 3: more than 300 or no enzyme\n"
    "        selected; nothing is written for 2 and 3.\n"
    "diff    lists the enzymes only in OLD, only in NEW, and those whose site or cut\n"
    "        changed, with the subfiles each enters or leaves. Exit status 0: the same\n"
    "        enzymes, sites and cuts, 1: they differ, 2: a file cannot be read.\n"
    "\n"
    "See enzcat(1).\n";

int UsageError(const CommandIo& io, std::string_view problem) {
  WriteAll(io.files, io.err, "enzcat: " + std::string(problem) + "\n\n");
  WriteAll(io.files, io.err, kUsage);
  return 2;
}

int Check(const CommandIo& io, const std::vector<std::string>& arguments) {
  if (!arguments.empty() && arguments[0] == "--table") {
    if (arguments.size() != 2) return UsageError(io, "check --table takes one file");
    return RunTable(io, arguments[1]);
  }
  if (!arguments.empty() && arguments[0] == "--against") {
    if (arguments.size() < 3) {
      return UsageError(io, "check --against takes a withrefm file and catalogues");
    }
    const std::vector<std::string> catalogues(arguments.begin() + 2, arguments.end());
    return RunCheck(io, catalogues, &arguments[1]);
  }
  if (arguments.empty()) return UsageError(io, "check needs at least one file");
  return RunCheck(io, arguments);
}

int Import(const CommandIo& io, const std::vector<std::string>& arguments) {
  ImportOptions options;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--names" || argument == "-o") {
      if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
        return UsageError(io, argument + " needs a file name");
      }
      (argument == "-o" ? options.output : options.namesFile) = arguments[++i];
    } else if (argument == "--commercial") {
      options.commercialOnly = true;
    } else if (argument == "--supplier") {
      if (i + 1 == arguments.size()) return UsageError(io, "--supplier needs supplier letters");
      options.suppliers += arguments[++i];
    } else if (argument.starts_with("-") && argument != "-") {
      return UsageError(io, "unknown option " + argument);
    } else {
      files.push_back(argument);
    }
  }
  if (files.size() != 1) return UsageError(io, "import takes one withrefm file");
  options.withrefm = files[0];
  return RunImport(io, options);
}

int RunCommand(const CommandIo& io, const std::vector<std::string>& arguments) {
  if (arguments.empty()) return UsageError(io, "a command is needed");
  const std::string& command = arguments[0];
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  if (command == "--help" || command == "-h") return WriteAll(io.files, io.out, kUsage), 0;
  if (command == "--version") {
    return WriteAll(io.files, io.out, "enzcat " ENZSPLIT_VERSION "\n"), 0;
  }
  if (command == "check") return Check(io, rest);
  if (command == "import") return Import(io, rest);
  if (command == "diff") {
    if (rest.size() != 2) return UsageError(io, "diff takes two catalogues, OLD and NEW");
    return RunDiff(io, rest[0], rest[1]);
  }
  return UsageError(io, "unknown command " + command);
}

}  // namespace

int RunEnzcat(const CommandIo& io, const std::vector<std::string>& arguments) {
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
