#include "enzcat/enzcat_command.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>

#include "enzcat/check_command.h"
#include "enzcat/command_options.h"
#include "enzcat/diff_command.h"
#include "enzcat/import_command.h"
#include "enzcat/map_command.h"
#include "enzcat/suppliers_command.h"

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

constexpr int kHelp = 'h';
constexpr CommandOption kHelpOption = {"help", 0, "", kHelp, "show this help"};

enum CheckOption { kTable = 1000, kAgainst };
constexpr CommandOption kCheckOptions[] = {
    {"against", 0, "WITHREFM", kAgainst,
     "compare every entry with its record in REBASE's withrefm\n"
     "file too (the first 10,000 entries of all the files)"},
    {"table", 0, "", kTable,
     "list every entry instead: its site, whether it is\n"
     "palindromic, its effective length and its subfiles"},
    kHelpOption};
constexpr CommandHelp kCheckHelp = {
    "Usage: enzcat check [--against WITHREFM] FILE...\n"
    "       enzcat check --table FILE\n"
    "\n"
    "Reports, as FILE:LINE:COLUMN: TEXT, what in each catalogue enzsplit would read\n"
    "otherwise than its owner may think, then a summary per file. A FILE of - is\n"
    "standard input.\n"
    "\n",
    kCheckOptions,
    "\n"
    "Exit status: 0 nothing found, 1 findings, 2 a file cannot be read, is binary\n"
    "or past a bound, or the command line is wrong.\n"};

enum ImportOption { kNames = 1000, kCommercial, kSupplier, kReference, kOutput = 'o' };
constexpr CommandOption kImportOptions[] = {
    {"names", 0, "FILE", kNames,
     "keep the enzymes listed in FILE, one a line (EcoR1,\n"
     "BamHI-HF, ECORI and Kpn I are understood; a catalogue\n"
     "is a list of its names); 10,000 names at most"},
    {"commercial", 0, "", kCommercial, "keep the enzymes some supplier sells"},
    {"supplier", 0, "LETTERS", kSupplier, "keep the enzymes one of these suppliers sells"},
    {"reference", 0, "FILE", kReference,
     "EMBOSS's reference file with the supplier letters,\n"
     "when the pattern file's name does not tell it"},
    {"output", 'o', "OUT", kOutput, "write OUT, replaced only by a complete catalogue"},
    kHelpOption};
constexpr CommandHelp kImportHelp = {
    "Usage: enzcat import [OPTION]... WITHREFM\n"
    "\n"
    "Writes a catalogue of the enzymes of REBASE's withrefm file WITHREFM (format\n"
    "#31) or EMBOSS's pattern file (embossre.enz, emboss_e.NNN), told apart by\n"
    "their content, IUPAC codes translated and sorted as enzsplit sorts, to\n"
    "standard output or OUT. A WITHREFM of - is standard input (zcat\n"
    "withrefm.NNN.gz | enzcat import -o lab.enz -).\n"
    "\n",
    kImportOptions,
    "\n"
    "Exit status: 0 written; 1 written, but listed enzymes missing, listed twice or\n"
    "skipped; 2 malformed input, a file or usage error; 3 more than 300 or no\n"
    "enzyme selected. Nothing is written for 2 and 3.\n"};

constexpr CommandOption kDiffOptions[] = {kHelpOption};
constexpr CommandHelp kDiffHelp = {
    "Usage: enzcat diff OLD NEW\n"
    "\n"
    "Lists the enzymes only in catalogue OLD, only in NEW, renamed, and those whose\n"
    "site or cut changed, with the subfiles each enters or leaves, then a summary.\n"
    "\n",
    kDiffOptions,
    "\n"
    "Exit status: 0 the same enzymes with the same sites and cuts, 1 they differ, 2\n"
    "a file cannot be read, is binary or past a bound (10,000 entries), or the\n"
    "command line is wrong.\n"};

constexpr CommandOption kSuppliersOptions[] = {
    {"reference", 0, "FILE", kReference,
     "EMBOSS's reference file with the supplier letters,\n"
     "when the pattern file's name does not tell it"},
    kHelpOption};
constexpr CommandHelp kSuppliersHelp = {
    "Usage: enzcat suppliers [--reference FILE] WITHREFM\n"
    "\n"
    "Lists the supplier letters of REBASE's withrefm file WITHREFM or of EMBOSS's\n"
    "pattern file, each with the number of enzymes 'enzcat import --supplier LETTER'\n"
    "alone would write and the supplier's name, then the number --commercial would\n"
    "write. A WITHREFM of - is standard input.\n"
    "\n",
    kSuppliersOptions,
    "\n"
    "Exit status: 0 listed, 2 malformed input, a file or usage error.\n"};

enum MapOption { kCuts = 1000, kFragments, kDigest, kPicture, kFormat, kCircular, kLinear };
constexpr CommandOption kMapOptions[] = {
    {"cuts", 0, "N|MIN-MAX", kCuts,
     "only the enzymes that cut N times (1: once, 0: not),\n"
     "or MIN to MAX times"},
    {"fragments", 0, "", kFragments, "each enzyme's fragment lengths too, longest first"},
    {"digest", 0, "A,B,...", kDigest, "the fragments of these enzymes together"},
    {"picture", 0, "", kPicture, "a text map: a ruler and a line of cuts per enzyme"},
    {"format", 0, "tsv", kFormat,
     "one tab-separated line per site for scripts:\n"
     "sequence, enzyme, site_start, strand, cut"},
    {"circular", 0, "", kCircular, "read every sequence as circular"},
    {"linear", 0, "", kLinear, "read every sequence as linear"},
    kHelpOption};
constexpr CommandHelp kMapHelp = {
    "Usage: enzcat map [OPTION]... CATALOGUE SEQUENCE...\n"
    "\n"
    "Finds the sites of CATALOGUE's enzymes on both strands of each sequence: FASTA,\n"
    "GenBank, EMBL or plain bases, gzip- or bzip2-compressed too (- is standard\n"
    "input). A sequence is circular when its LOCUS or ID line says so. Positions are\n"
    "1-based; a cut is the base to its left on the top strand (\"cuts after base N\").\n"
    "Shows, for each sequence, every enzyme with a site: its number of cuts and where\n"
    "it cuts; then the enzymes that cut once and those that do not cut.\n"
    "\n",
    kMapOptions,
    "\n"
    "The unique cutters of the example plasmid, with the sample catalogue:\n"
    "  enzcat map --cuts 1 " ENZSPLIT_EXAMPLES
    "/enzymes.enz \\\n"
    "    " ENZSPLIT_EXAMPLES
    "/pexample.gb\n"
    "\n"
    "Exit status: 0 mapped, 1 mapped but catalogue lines without a site were left\n"
    "out, 2 a file cannot be read, a --digest name is not in CATALOGUE, or the\n"
    "command line is wrong.\n"};

// A command line that cannot be run: one line saying why, one saying where help is.
int UsageError(const CommandIo& io, std::string_view command, std::string_view problem) {
  const std::string where = command.empty() ? "enzcat" : "enzcat " + std::string(command);
  TellOnStandardError(io, where + ": " + std::string(problem));
  TellOnStandardError(io, "Try '" + where + " --help'.");
  return 2;
}

// A command whose standard output was closed at start would lose what it reports: it fails
// before reading anything, as coreutils do.
int RefuseClosedOutput(const CommandIo& io) {
  if (!io.outClosed) return 0;
  ReportProblem(io, "standard output is closed");
  return 2;
}

int Help(const CommandIo& io, std::string_view usage) {
  if (int error = WriteAll(io.files, io.out, usage)) {
    ReportOutputFailure(io, error);
    return 2;
  }
  return 0;
}

// Standard input can be read once: "-" may stand for one input operand only.
bool StandardInputTwice(std::vector<std::string_view> operands) {
  return std::count(operands.begin(), operands.end(), "-") > 1;
}

int Check(const CommandIo& io, const std::vector<std::string>& arguments) {
  CommandOptions options("check", arguments, kCheckOptions);
  bool table = false;
  std::optional<std::string> against;
  std::string value;
  while (const auto code = options.Next(value)) {
    if (*code == kHelp) return Help(io, HelpText(kCheckHelp));
    if (*code == kTable) {
      if (table) return UsageError(io, "check", "--table given twice");
      table = true;
    }
    if (*code == kAgainst) {
      if (value.empty()) return UsageError(io, "check", "--against needs a withrefm file");
      if (against) return UsageError(io, "check", "--against given twice");
      against = value;
    }
  }
  if (!options.problem().empty()) return UsageError(io, "check", options.problem());
  const std::vector<std::string> files = options.Operands();
  if (files.empty()) return UsageError(io, "check", "a catalogue to check is needed");
  std::vector<std::string_view> inputs(files.begin(), files.end());
  if (against) inputs.push_back(*against);
  if (StandardInputTwice(inputs)) {
    return UsageError(io, "check", "standard input (-) can be read only once");
  }
  if (table) {
    if (against) return UsageError(io, "check", "--table and --against do not go together");
    if (files.size() != 1) return UsageError(io, "check", "--table takes one catalogue");
  }
  if (const int status = RefuseClosedOutput(io)) return status;
  if (table) {
    return RunTable(io, files[0]);
  }
  return RunCheck(io, files, against ? &*against : nullptr);
}

int Import(const CommandIo& io, const std::vector<std::string>& arguments) {
  CommandOptions parsed("import", arguments, kImportOptions);
  ImportOptions options;
  std::string value;
  while (const auto code = parsed.Next(value)) {
    switch (*code) {
      case kHelp:
        return Help(io, HelpText(kImportHelp));
      case kNames:
        if (value.empty()) return UsageError(io, "import", "--names needs a file name");
        if (options.namesFile) return UsageError(io, "import", "--names given twice");
        options.namesFile = value;
        break;
      case kCommercial:
        if (options.commercialOnly) return UsageError(io, "import", "--commercial given twice");
        options.commercialOnly = true;
        break;
      case kSupplier:
        if (value.empty()) return UsageError(io, "import", "--supplier needs supplier letters");
        if (!options.suppliers.empty()) {
          return UsageError(io, "import", "--supplier given twice (give all letters at once)");
        }
        options.suppliers = value;
        break;
      case kReference:
        if (value.empty()) return UsageError(io, "import", "--reference needs a file name");
        if (!options.reference.empty()) {
          return UsageError(io, "import", "--reference given twice");
        }
        options.reference = value;
        break;
      case kOutput:
        if (value.empty()) return UsageError(io, "import", "-o needs a file name");
        if (options.output) return UsageError(io, "import", "-o given twice");
        options.output = value;
        break;
    }
  }
  if (!parsed.problem().empty()) return UsageError(io, "import", parsed.problem());
  const std::vector<std::string> files = parsed.Operands();
  if (files.size() != 1) return UsageError(io, "import", "one withrefm file is needed");
  if (files[0].empty()) return UsageError(io, "import", "the withrefm file's name is empty");
  options.withrefm = files[0];
  if (StandardInputTwice({options.withrefm, options.namesFile.value_or("")})) {
    return UsageError(io, "import", "standard input (-) can be read only once");
  }
  if (!options.output || *options.output == "-" || *options.output == "/dev/stdout") {
    if (const int status = RefuseClosedOutput(io)) return status;
  }
  return RunImport(io, options);
}

int Diff(const CommandIo& io, const std::vector<std::string>& arguments) {
  CommandOptions options("diff", arguments, kDiffOptions);
  std::string value;
  while (const auto code = options.Next(value)) {
    if (*code == kHelp) return Help(io, HelpText(kDiffHelp));
  }
  if (!options.problem().empty()) return UsageError(io, "diff", options.problem());
  const std::vector<std::string> files = options.Operands();
  if (files.size() != 2) return UsageError(io, "diff", "two catalogues are needed, OLD and NEW");
  if (StandardInputTwice({files[0], files[1]})) {
    return UsageError(io, "diff", "standard input (-) can be read only once");
  }
  if (const int status = RefuseClosedOutput(io)) return status;
  return RunDiff(io, files[0], files[1]);
}

int Suppliers(const CommandIo& io, const std::vector<std::string>& arguments) {
  CommandOptions options("suppliers", arguments, kSuppliersOptions);
  std::string reference;
  std::string value;
  while (const auto code = options.Next(value)) {
    if (*code == kHelp) return Help(io, HelpText(kSuppliersHelp));
    if (*code == kReference) {
      if (value.empty()) return UsageError(io, "suppliers", "--reference needs a file name");
      if (!reference.empty()) return UsageError(io, "suppliers", "--reference given twice");
      reference = value;
    }
  }
  if (!options.problem().empty()) return UsageError(io, "suppliers", options.problem());
  const std::vector<std::string> files = options.Operands();
  if (files.size() != 1) return UsageError(io, "suppliers", "one withrefm file is needed");
  if (files[0].empty()) return UsageError(io, "suppliers", "the withrefm file's name is empty");
  if (StandardInputTwice({files[0], reference})) {
    return UsageError(io, "suppliers", "standard input (-) can be read only once");
  }
  if (const int status = RefuseClosedOutput(io)) return status;
  return RunSuppliers(io, files[0], reference);
}

// "N" or "MIN-MAX", each a whole number; nothing when the text is neither.
std::optional<std::pair<std::size_t, std::size_t>> CutsRange(const std::string& text) {
  const auto number = [](std::string_view digits, std::size_t& value) {
    if (digits.empty() || digits.size() > 9) return false;
    value = 0;
    for (char digit : digits) {
      if (digit < '0' || digit > '9') return false;
      value = value * 10 + static_cast<std::size_t>(digit - '0');
    }
    return true;
  };
  const std::size_t dash = text.find('-');
  std::size_t low = 0, high = 0;
  if (dash == std::string::npos) {
    if (!number(text, low)) return std::nullopt;
    return std::pair{low, low};
  }
  const std::string_view view = text;
  if (!number(view.substr(0, dash), low) || !number(view.substr(dash + 1), high) || high < low) {
    return std::nullopt;
  }
  return std::pair{low, high};
}

int Map(const CommandIo& io, const std::vector<std::string>& arguments) {
  CommandOptions parsed("map", arguments, kMapOptions);
  MapOptions options;
  bool formatGiven = false;
  std::string value;
  while (const auto code = parsed.Next(value)) {
    switch (*code) {
      case kHelp:
        return Help(io, HelpText(kMapHelp));
      case kCuts:
        if (options.cuts) return UsageError(io, "map", "--cuts given twice");
        options.cuts = CutsRange(value);
        if (!options.cuts) {
          return UsageError(io, "map", "--cuts takes a number or MIN-MAX, not '" + value + "'");
        }
        break;
      case kFragments:
        options.fragments = true;
        break;
      case kPicture:
        options.picture = true;
        break;
      case kDigest: {
        if (!options.digest.empty()) return UsageError(io, "map", "--digest given twice");
        std::size_t start = 0;
        while (start <= value.size()) {
          const std::size_t comma = std::min(value.find(',', start), value.size());
          const std::string name = value.substr(start, comma - start);
          if (name.empty()) return UsageError(io, "map", "--digest takes names divided by commas");
          options.digest.push_back(name);
          start = comma + 1;
        }
        break;
      }
      case kFormat:
        if (formatGiven) return UsageError(io, "map", "--format given twice");
        formatGiven = true;
        if (value != "tsv" && value != "text") {
          return UsageError(io, "map", "--format takes tsv or text, not '" + value + "'");
        }
        options.tsv = value == "tsv";
        break;
      case kCircular:
      case kLinear: {
        const auto topology =
            *code == kCircular ? MapOptions::Topology::Circular : MapOptions::Topology::Linear;
        if (options.topology != MapOptions::Topology::AsTheFileSays) {
          return UsageError(io, "map", "--circular and --linear: one of them, once");
        }
        options.topology = topology;
        break;
      }
    }
  }
  if (!parsed.problem().empty()) return UsageError(io, "map", parsed.problem());
  std::vector<std::string> files = parsed.Operands();
  if (files.size() < 2) return UsageError(io, "map", "a catalogue and a sequence file are needed");
  if (options.tsv && (options.fragments || options.picture || !options.digest.empty())) {
    return UsageError(io, "map", "--fragments, --digest and --picture go with the text output");
  }
  std::vector<std::string_view> inputs(files.begin(), files.end());
  if (StandardInputTwice(inputs))
    return UsageError(io, "map", "standard input (-) can be read only once");
  options.catalogue = files[0];
  options.sequences.assign(files.begin() + 1, files.end());
  if (const int status = RefuseClosedOutput(io)) return status;
  return RunMap(io, options);
}

struct Command {
  std::string_view name;
  int (*run)(const CommandIo&, const std::vector<std::string>&);
};

constexpr Command kCommands[] = {
    {"check", Check}, {"import", Import}, {"diff", Diff}, {"suppliers", Suppliers}, {"map", Map}};

int RunCommand(const CommandIo& io, const std::vector<std::string>& arguments) {
  if (arguments.empty())
    return UsageError(io, "", "a command is needed: check, import, diff, suppliers or map");
  const std::string& name = arguments[0];
  if (name == "--help" || name == "-h") return Help(io, kOverview);
  if (name == "--version") return Help(io, "enzcat " ENZSPLIT_VERSION "\n");
  for (const Command& command : kCommands) {
    if (command.name == name) {
      return command.run(io, std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    }
  }
  return UsageError(io, "", "unknown command " + name + " (check, import, diff, suppliers or map)");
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
