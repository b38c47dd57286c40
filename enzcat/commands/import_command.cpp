#include "enzcat/commands/import_command.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/enzyme_catalogue.h"
#include "enzcat/cli/command_io.h"
#include "enzcat/cli/command_line.h"
#include "enzcat/cli/output_target.h"
#include "enzcat/sources/name_list.h"
#include "enzcat/sources/name_lookup.h"
#include "enzcat/sources/supplier_counts.h"
#include "enzcat/sources/withrefm_report.h"
#include "enzyme/catalogue_notation.h"
#include "rebase/emboss_files.h"
#include "rebase/record_names.h"
#include "rebase/withrefm_file.h"

namespace enzsplit::enzcat {
namespace {

// "FILE:LINE: ", the start of a message about that line.
std::string FileLine(std::string_view file, long line) {
  return std::string(file) + ":" + std::to_string(line) + ": ";
}

// The enzymes chosen so far: at most one line more than a catalogue holds is kept, past that
// only counted, so a selection of any size costs the same memory.
class Selection {
 public:
  Selection(const CommandIo& io, const ImportOptions& options) : io_(io), options_(options) {}

  bool Wanted(const RebaseRecord& record) const {
    return SoldAsAsked(record, options_.commercialOnly, options_.suppliers);
  }

  // Counts `record` for each supplier letter it has, whatever the supplier selection: the
  // numbers told when a selection is too large are what `--supplier L` alone would write, the
  // command the user types next.
  void CountForEachSupplier(const RebaseRecord& record) { alone_.Count(record); }

  // Adds the catalogue line for `record` under `name`; false (with the reason told) when the
  // enzyme cannot be written.
  bool Add(std::string_view name, const RebaseRecord& record) {
    const CatalogueEntry entry = CatalogueEntryOf(name, record.reading);
    if (!entry.ok) {
      TellOnStandardError(io_, FileLine(options_.withrefm, record.nameLine) + std::string(name) +
                                   " skipped: " + entry.reason);
      return false;
    }
    ++count_;
    if (lines_.size() <= static_cast<std::size_t>(kMaxEntries)) {
      lines_.push_back(entry.line);
      if (entry.cutLeftOut) (entry.cutNotMirrored ? notMirrored_ : withoutCut_).emplace_back(name);
    }
    return true;
  }

  long count() const { return count_; }
  // "N enzymes" `what` and the names, when there are any.
  void TellNames(const std::vector<std::string>& names, std::string_view what) const {
    if (names.empty()) return;
    std::string text =
        Counted(static_cast<long>(names.size()), "enzyme", "enzymes") + std::string(what);
    for (std::size_t k = 0; k < names.size(); ++k) text += (k > 0 ? ", " : "") + names[k];
    ReportList(io_, text);
  }
  // Once, after a catalogue was written: the enzymes written without the cut REBASE gives,
  // outside their site or with the other strand cut elsewhere than a slash's mirror place. A
  // note, not a fault: a slash says only a cut inside the site and its mirror.
  void TellCutsLeftOut() const {
    TellNames(withoutCut_,
              " written without the cut REBASE gives outside the site, since a "
              "catalogue marks only a cut inside it: ");
    TellNames(notMirrored_,
              " written without the cut REBASE gives, since a catalogue's slash cuts the other "
              "strand at the mirror place and REBASE cuts it elsewhere: ");
  }
  // Why nothing was selected, when supplier letters were asked for that the file does not list.
  void TellUnknownSuppliers(const std::vector<Supplier>& suppliers) const {
    enzcat::TellUnknownSuppliers(io_, options_.withrefm, options_.suppliers, suppliers);
  }
  // The catalogue's text, in enzsplit's order: bytewise by whole lines.
  std::string Catalogue() {
    std::sort(lines_.begin(), lines_.end());
    std::string text;
    for (const std::string& line : lines_) text += line + "\r\n";
    return text;
  }
  // How many each supplier letter would give, the header's suppliers first.
  void TellSuppliers(const std::vector<Supplier>& suppliers) const {
    for (const SupplierCount& supplier : alone_.Listed(suppliers)) {
      if (supplier.enzymes == 0) continue;
      TellOnStandardError(io_, "  --supplier " + std::string(1, supplier.letter) + ": " +
                                   std::to_string(supplier.enzymes) +
                                   (supplier.name.empty() ? "" : " (" + supplier.name + ")"));
    }
  }

 private:
  const CommandIo& io_;
  const ImportOptions& options_;
  std::vector<std::string> lines_;
  std::vector<std::string> withoutCut_;   // of the lines kept: cut outside the site
  std::vector<std::string> notMirrored_;  // cut within it, the other strand not at the mirror
  long count_ = 0;
  SupplierCounts alone_;  // what --supplier L alone would write, by L
};

// The listed names that were not written, by reason: each is told on its own line as it is met,
// and again together in one summary line at the end, which is what a user reads last.
struct ListedLeftOut {
  std::vector<std::string> notFound;
  std::vector<std::string> unwritable;
  std::vector<std::string> notSold;  // by the suppliers --supplier or --commercial chose

  bool empty() const { return notFound.empty() && unwritable.empty() && notSold.empty(); }
  std::size_t size() const { return notFound.size() + unwritable.size() + notSold.size(); }
};

// "N of M listed names written; left out: A, B (not in FILE); C (cannot be written)".
std::string LeftOutSummary(const ListedLeftOut& leftOut, std::size_t listed,
                           const std::string& withrefm) {
  std::string text = std::to_string(listed - leftOut.size()) + " of " +
                     Counted(static_cast<long>(listed), "listed name", "listed names") +
                     " written; left out:";
  bool firstGroup = true;
  const auto group = [&](const std::vector<std::string>& names, const std::string& reason) {
    if (names.empty()) return;
    text += firstGroup ? " " : "; ";
    firstGroup = false;
    for (std::size_t k = 0; k < names.size(); ++k) text += (k > 0 ? ", " : "") + names[k];
    text += " (" + reason + ")";
  };
  group(leftOut.notFound, "not in " + withrefm);
  group(leftOut.unwritable, "cannot be written");
  group(leftOut.notSold, "not sold by the suppliers chosen");
  return text;
}

// Picks the listed enzymes out of the looked-up records, in the list's order. A name listed
// again, or another name for a record already taken, is told and written once. Returns whether
// every listed name was written; the names left out are added to `leftOut`.
bool SelectListed(const CommandIo& io, const std::vector<ListedName>& listed,
                  const NameLookup& lookup, const ImportOptions& options, Selection& selection,
                  ListedLeftOut& leftOut) {
  bool complete = true;
  const std::string& list = *options.namesFile;
  std::unordered_map<std::string_view, const ListedName*> firstListing;
  std::unordered_map<long, const ListedName*> takenBy;  // by the record's line
  for (std::size_t index = 0; index < listed.size(); ++index) {
    const ListedName& name = listed[index];
    if (const auto [first, added] = firstListing.try_emplace(name.name, &name); !added) {
      TellOnStandardError(io, FileLine(list, name.line) + name.name +
                                  " is listed again (first on line " +
                                  std::to_string(first->second->line) + "): written once");
      complete = false;
      continue;
    }
    const NameMatch match = lookup.Result(index);
    if (!match.found) {
      TellOnStandardError(io, FileLine(list, name.line) + name.name + " is not in " +
                                  options.withrefm + DidYouMean(match.suggestions));
      leftOut.notFound.push_back(name.name);
      complete = false;
      continue;
    }
    if (match.kind == MatchKind::VariantSuffix || match.kind == MatchKind::CaseAndBlanks) {
      TellOnStandardError(io,
                          FileLine(list, name.line) + name.name + " taken as " + match.record.name);
    }
    selection.CountForEachSupplier(match.record);
    if (!selection.Wanted(match.record)) {
      leftOut.notSold.push_back(name.name);
      continue;
    }
    if (const auto [before, added] = takenBy.try_emplace(match.record.nameLine, &name); !added) {
      TellOnStandardError(io, FileLine(list, name.line) + name.name + " is the same enzyme as " +
                                  before->second->name + " on line " +
                                  std::to_string(before->second->line) + " (REBASE's " +
                                  match.record.name + "): written once");
      complete = false;
      continue;
    }
    if (!selection.Add(name.name, match.record)) {
      leftOut.unwritable.push_back(name.name);
      complete = false;
    }
  }
  return complete;
}

// Reads the withrefm file record by record: every wanted record into `selection`, or, with a
// list, each record offered to `lookup`. 0 when the file was read whole, else an ImportStatus.
int ReadRecords(const CommandIo& io, const ImportOptions& options, NameLookup* lookup,
                Selection& selection, std::vector<Supplier>& suppliers,
                std::string& lettersMissing) {
  // The first repeated names are told one by one, the rest counted: a file of one record
  // repeated (a broken download, a bomb) would fill standard error with them.
  constexpr long kRepeatsTold = 10;
  long repeats = 0;
  const WithrefmPass pass = ReadWithrefmFile(
      io.files, options.withrefm,
      [&](const RebaseRecord& record) {
        if (lookup != nullptr) {
          lookup->Offer(record);
          return;
        }
        selection.CountForEachSupplier(record);
        if (selection.Wanted(record)) selection.Add(record.name, record);
      },
      [&](const RebaseRecord& record, long firstLine) {
        if (++repeats > kRepeatsTold) return;
        TellOnStandardError(io, FileLine(options.withrefm, record.nameLine) + record.name +
                                    " skipped: the name appears again (the record on line " +
                                    std::to_string(firstLine) + " is kept)");
      },
      options.commercialOnly || !options.suppliers.empty(), options.reference);
  if (repeats > kRepeatsTold) {
    TellOnStandardError(io, options.withrefm + ": " + std::to_string(repeats - kRepeatsTold) +
                                " more records skipped, as their names appear again (the first " +
                                std::to_string(kRepeatsTold) + " are told above)");
  }
  if (pass.status != WithrefmPass::Status::Read) {
    ReportWithrefmFailure(io, options.withrefm, pass, "; nothing written");
    return kImportFailed;
  }
  suppliers = pass.suppliers;
  if (pass.emboss && !pass.referenceRead)
    lettersMissing = MissingReferenceText(options.withrefm, pass);
  if (pass.namesUntracked) {
    ReportProblem(io, options.withrefm + ": more than " + std::to_string(RecordNames::kCapacity) +
                          " records: the names of the rest were not checked for repeats");
  }
  return 0;
}

}  // namespace

namespace {

// Judges OUT before anything is read, so that a wrong OUT costs no time and no file. 0, or the
// status to end with.
int PrepareOut(const CommandIo& io, const ImportOptions& options, OutputTarget& out) {
  // Every file the command reads: EMBOSS's reference and supplier files beside the pattern file
  // too, so that OUT never replaces a file it has just read.
  std::vector<std::string> inputs = CompanionPaths(options.withrefm, options.reference);
  inputs.insert(inputs.begin(), options.withrefm);
  if (options.namesFile) inputs.push_back(*options.namesFile);
  std::string problem;
  const int error = out.Prepare(*options.output, inputs, problem);
  if (error == kOutRefused) {
    ReportProblem(io, problem + "; nothing written");
    return kImportFailed;
  }
  if (error != 0) {
    ReportSystemError(io, problem, error);
    return kImportFailed;
  }
  return 0;
}

// The names of --names, at most kMaxListedNames. 0, or the status to end with.
int ReadListedNames(const CommandIo& io, const std::string& path, std::vector<ListedName>& listed) {
  if (const InputFailure failure = ReadNameList(io.files, path.c_str(), listed)) {
    ReportInputFailure(io, path, failure, "; nothing written");
    return kImportFailed;
  }
  if (const std::string tooMany = TooManyNames(path, listed.size()); !tooMany.empty()) {
    ReportProblem(io, tooMany + ": nothing written");
    return kImportFailed;
  }
  return 0;
}

// A selection that cannot be written, more than a catalogue holds or none, is told with what
// each supplier letter would give. 0, or the status to end with.
int RefuseUnwritableSelection(const CommandIo& io, const Selection& selection,
                              const std::vector<Supplier>& suppliers,
                              const std::string& lettersMissing) {
  if (selection.count() > kMaxEntries) {
    ReportProblem(io, Counted(selection.count(), "enzyme", "enzymes") +
                          " selected; a catalogue holds at most " + std::to_string(kMaxEntries) +
                          " (enzsplit refuses more): nothing written");
    if (lettersMissing.empty()) {
      ReportProblem(io, "each supplier letter would give:");
      selection.TellSuppliers(suppliers);
    } else {
      ReportProblem(io, "what each supplier letter would give cannot be told: " + lettersMissing);
    }
    return kImportNothingToWrite;
  }
  if (selection.count() == 0) {
    selection.TellUnknownSuppliers(suppliers);
    ReportProblem(io, "no enzyme selected: nothing written");
    return kImportNothingToWrite;
  }
  return 0;
}

// Writes the catalogue to OUT or standard output. 0, or the status to end with.
int WriteCatalogue(const CommandIo& io, const ImportOptions& options, OutputTarget& out,
                   const std::string& catalogue) {
  std::string problem = "standard output";
  const int error =
      options.output ? out.Commit(catalogue, problem) : WriteAll(io.files, io.out, catalogue);
  if (error == 0) return 0;
  if (options.output) {
    ReportSystemError(io, problem, error);
  } else {
    ReportOutputFailure(io, error);
  }
  return kImportFailed;
}

}  // namespace

int RunImport(const CommandIo& io, const ImportOptions& options) {
  OutputTarget out(io);
  if (options.output) {
    if (const int status = PrepareOut(io, options, out)) return status;
  }
  std::vector<ListedName> listed;
  if (options.namesFile) {
    if (const int status = ReadListedNames(io, *options.namesFile, listed)) return status;
  }
  std::vector<std::string> names;
  for (const ListedName& name : listed) names.push_back(name.name);
  NameLookup lookup(names);

  Selection selection(io, options);
  std::vector<Supplier> suppliers;
  std::string lettersMissing;  // why the supplier letters are not known (EMBOSS's layout)
  if (int status = ReadRecords(io, options, options.namesFile ? &lookup : nullptr, selection,
                               suppliers, lettersMissing)) {
    return status;
  }
  ListedLeftOut leftOut;
  const bool complete =
      !options.namesFile || SelectListed(io, listed, lookup, options, selection, leftOut);
  if (const int status = RefuseUnwritableSelection(io, selection, suppliers, lettersMissing)) {
    return status;
  }
  if (const int status = WriteCatalogue(io, options, out, selection.Catalogue())) return status;
  selection.TellCutsLeftOut();
  if (!leftOut.empty()) ReportList(io, LeftOutSummary(leftOut, listed.size(), options.withrefm));
  return complete ? kImportWritten : kImportWrittenWithGaps;
}

namespace {

enum ImportOption { kNames = 1000, kCommercial, kSupplier, kReference, kOutput = 'o' };
constexpr CommandOption kImportOptions[] = {
    {"names", 0, "FILE", kNames,
     "keep the enzymes listed in FILE, one a line, # comments\n"
     "(EcoR1, BamHI-HF, ECORI and Kpn I are understood; a\n"
     "catalogue is a list of its names); 10,000 names at most"},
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
    "standard output or OUT. A WITHREFM of - is standard input. Every input may be\n"
    "gzip-, bzip2-, xz- or zstd-compressed (enzcat import -o lab.enz\n"
    "withrefm.NNN.gz); one of another kind (a catalogue given as WITHREFM, a\n"
    "sequence file) is refused in one line naming what it is.\n"
    "\n",
    kImportOptions,
    "\n"
    "Exit status: 0 written; 1 written, but listed enzymes missing, listed twice or\n"
    "skipped; 2 malformed input, a file or usage error; 3 more than 300 or no\n"
    "enzyme selected. Nothing is written for 2 and 3.\n"};

}  // namespace

int ImportCommand(const CommandIo& io, const std::vector<std::string>& arguments) {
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
  if (StandardInputTwice({options.withrefm, options.namesFile.value_or(""), options.reference})) {
    return UsageError(io, "import", "standard input (-) can be read only once");
  }
  if (!options.output || *options.output == "-" || *options.output == "/dev/stdout") {
    if (const int status = RefuseClosedOutput(io)) return status;
  }
  return RunImport(io, options);
}

}  // namespace enzsplit::enzcat
