/*
 * Checks the command line of `check`, then either lists one catalogue as a table or reports
 * findings for one or more catalogues. Both paths are driven by a callback that is run as the
 * catalogue is read line by line, and both write through one OutputStream whose Finish has to
 * succeed before the result counts. In the findings path the callback counts the entry, gathers
 * the line's findings into a reused vector, prints them and adds them to the counts behind the
 * summary and the exit status. A comparison with REBASE is made in full before that loop, so its
 * results are merely looked up by file index and line number.
 */
#include "enzcat/commands/check_command.h"

#include <array>
#include <cstdio>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "catalogue/load_catalogue.h"
#include "catalogue/site_analysis.h"
#include "catalogue/subfile_writer.h"
#include "enzcat/cli/command_io.h"
#include "enzcat/cli/command_line.h"
#include "enzcat/sources/against_rebase.h"
#include "enzcat/sources/catalogue_file.h"
#include "enzcat/sources/catalogue_sources.h"
#include "enzcat/sources/line_findings.h"
#include "enzcat/sources/withrefm_report.h"
#include "text/line_reader.h"
#include "text/text_input.h"
#include "text/visible_text.h"
#include "text/wrapped.h"

namespace enzsplit::enzcat {
namespace {

// Repeated names are looked for among this many entries of a file: 300 are what enzsplit reads,
// the rest is room for files that are being merged.
constexpr long kNamesTracked = 10000;

// The summary's counts of one catalogue.
struct CatalogueCounts {
  long entries = 0, palindromic = 0, sixBase = 0, fiveBase = 0, findings = 0;

  // A rule's yes or no is added as 1 or 0. The counts overlap: a site that satisfies two rules is
  // added to both, so they need not sum to `entries`.
  void Count(const EntrySite& site) {
    ++entries;
    palindromic += kPalindromicSubfile.rule(site);
    sixBase += kSixBaseSubfile.rule(site);
    fiveBase += kFiveBaseSubfile.rule(site);
  }
};

// Finds a name that appears again, among a file's first kNamesTracked entries, so that a file
// of any size is checked in the same memory.
class RepeatedNames {
 public:
  // `entry` counts from 1, so entry 10000 is still checked and 10001 is not, even if its name is
  // already held. An empty name is never taken for a repeat.
  void Check(std::string_view name, long entry, long line, std::vector<Finding>& findings) {
    if (name.empty() || entry > kNamesTracked) return;
    const auto [first, added] = firstLine_.emplace(name, line);
    if (!added) {
      findings.push_back({line, 1,
                          "the name " + VisibleText(name) + " appears again (first on line " +
                              std::to_string(first->second) + ")"});
    }
  }

 private:
  // The keys are copies of the names, because the views passed to Check need not outlast the line
  // being read.
  std::unordered_map<std::string, long> firstLine_;
};

// Where one catalogue's findings go: each as FILE:LINE:COLUMN: TEXT, then the summary.
class CheckReport {
 public:
  CheckReport(OutputStream& out, std::string shownPath)
      : out_(out), shownPath_(std::move(shownPath)) {}

  // Printing does not count: the caller adds to CatalogueCounts::findings what should affect the
  // summary and the exit status.
  void Print(const Finding& finding) {
    out_.Write(shownPath_ + ":" + std::to_string(finding.line) + ":" +
               std::to_string(finding.column) + ": " + finding.text + "\n");
  }
  // The file is read: the summary.
  void Summary(const CatalogueCounts& counts, const RebaseComparison::PerFile* rebase) {
    out_.Write(Wrapped(
        shownPath_ + ": " + Counted(counts.entries, "entry", "entries") + ", " +
        std::to_string(counts.palindromic) + " palindromic, " + std::to_string(counts.sixBase) +
        " in " + kSixBaseSubfile.name + ", " + std::to_string(counts.fiveBase) + " in " +
        kFiveBaseSubfile.name + ", " + Counted(counts.findings, "finding", "findings") +
        (counts.entries > kNamesTracked
             ? "; names past entry " + std::to_string(kNamesTracked) + " not checked for repeats"
             : "") +
        (rebase != nullptr ? AgainstSummary(*rebase) : "")));
  }

 private:
  // The summary's part for the comparison with REBASE.
  static std::string AgainstSummary(const RebaseComparison::PerFile& rebase) {
    std::string text = "; against REBASE: " + Counted(rebase.agree, "agrees", "agree") + ", " +
                       Counted(rebase.differ, "differs", "differ") + ", " +
                       std::to_string(rebase.missing) + " not in REBASE";
    // This count and the next are mentioned just when they are not zero, unlike the three above.
    if (rebase.unwritable > 0) {
      text += ", " + std::to_string(rebase.unwritable) + " cannot be checked";
    }
    if (rebase.notCompared > 0) {
      text += ", " + std::to_string(rebase.notCompared) + " past entry " +
              std::to_string(kEntriesCompared) + " not compared";
    }
    return text;
  }

  // Borrowed: the stream is shared by the reports of all files in a run and must outlive them.
  OutputStream& out_;
  std::string shownPath_;
};

// The findings of one line, in column order: the line's own, a repeated name, more entries than
// enzsplit reads, and the differences from REBASE.
void FindingsOfLine(const LineReader& lines, std::string_view line, long entry,
                    RepeatedNames& repeated, const RebaseComparison::PerFile* rebase,
                    std::vector<Finding>& findings) {
  const long number = lines.lineNumber();
  // The vector still holds the previous line's findings, which would otherwise be printed and
  // counted again.
  findings.clear();
  FindInLine(line, lines.fullLength(), number, findings);
  repeated.Check(NameOf(line), entry, number, findings);
  // Equality, not "greater than", gives one finding per file, at the first entry over the limit,
  // rather than one on each later line.
  if (entry == kMaxEntries + 1) {
    findings.push_back({number, 1,
                        "more than " + std::to_string(kMaxEntries) +
                            " entries from here: enzsplit refuses the whole file"});
  }
  if (rebase != nullptr) {
    if (auto more = rebase->findings.find(number); more != rebase->findings.end()) {
      findings.insert(findings.end(), more->second.begin(), more->second.end());
    }
  }
  // The sort is stable so that findings in the same column keep the order in which they were added
  // above.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.column < b.column; });
}

// A whole length is shown without decimals, others with one: 6.0 gives "6" and 5.5 gives "5.5".
// The cast requires a length that fits an int.
std::string FormatLength(double length) {
  char text[16];
  std::snprintf(text, sizeof text, length == static_cast<int>(length) ? "%.0f" : "%.1f", length);
  return text;
}

// Reads and holds the catalogues that can be read only once; false, with the problem told, when
// one cannot be.
bool HoldOnceOnlyCatalogues(const CommandIo& io, CatalogueSources& sources) {
  if (sources.HoldOnceOnlyCatalogues()) return true;
  const CatalogueSources::Problem& problem = sources.problem();
  // A set `failure` means that reading went wrong; without one, the catalogue was longer than may
  // be held.
  if (problem.failure) {
    ReportInputFailure(io, problem.path, problem.failure);
  } else {
    ReportProblem(io, problem.path +
                          ": a catalogue that can be read only once (a pipe) is held in memory "
                          "for --against, up to " +
                          std::to_string(kHeldCatalogueBytes) +
                          " bytes; this one is longer: give it as a file");
  }
  return false;
}

}  // namespace

int RunCheck(const CommandIo& io, const std::vector<std::string>& paths,
             const std::string* against) {
  CatalogueSources sources(io.files, paths);
  RebaseComparison comparison;
  if (against != nullptr) {
    // Must come before the comparison, which reads the catalogues a first time; the loop below
    // reads them again, and a pipe cannot supply its text twice.
    if (!HoldOnceOnlyCatalogues(io, sources)) return 2;
    comparison = CompareWithRebase(io.files, sources, *against);
    // Returns before the output stream exists, so no findings are printed when the withrefm file
    // could not be used.
    if (comparison.pass.status != WithrefmPass::Status::Read) {
      ReportWithrefmFailure(io, *against, comparison.pass, "");
      return 2;
    }
  }
  int status = 0;
  OutputStream out(io.files, io.out);
  std::vector<Finding> findings;  // of the line being read; reused line after line
  for (std::size_t index = 0; index < paths.size(); ++index) {
    const std::string& path = paths[index];
    // `comparison.files` runs parallel to `paths`. The pointer stays good because `comparison` is
    // not changed after this point.
    const RebaseComparison::PerFile* rebase =
        against != nullptr ? &comparison.files[index] : nullptr;
    CheckReport report(out, VisibleText(path));
    // New for each catalogue, so a name that occurs once in each of two files is not a repeat.
    RepeatedNames repeated;
    CatalogueCounts counts;
    const auto visit = [&](const LineReader& lines, std::string_view line) {
      // Has to precede FindingsOfLine, which takes the updated `counts.entries` as this entry's
      // number, starting from 1.
      counts.Count(SiteOfLine(line));
      FindingsOfLine(lines, line, counts.entries, repeated, rebase, findings);
      for (const Finding& finding : findings) report.Print(finding);
      counts.findings += static_cast<long>(findings.size());
      if (rebase == nullptr) return;
      // Notes follow the line's findings and are not counted: a file with notes alone still ends
      // with 0 findings and leaves the status as it was.
      if (auto notes = rebase->notes.find(lines.lineNumber()); notes != rebase->notes.end()) {
        for (const Finding& note : notes->second) report.Print(note);
      }
    };
    CtrlZStop ctrlZ;
    // A file that fails gets no summary, though findings from its earlier lines may already have
    // been printed; the remaining files are still checked.
    if (const InputFailure failure = sources.Read(index, visit, ctrlZ)) {
      ReportInputFailure(io, path, failure);
      status = 2;
      continue;
    }
    if (ctrlZ.early) {
      report.Print(
          {ctrlZ.line, ctrlZ.column, "Ctrl-Z before the end of the file: what follows is ignored"});
      // Found after the reading ends, so it is counted here by hand, in time for the summary and
      // the status.
      ++counts.findings;
    }
    report.Summary(counts, rebase);
    // Raises the status from 0 only, so a 2 from an unreadable file is not lowered to 1 by
    // findings in a later one.
    if (counts.findings > 0 && status == 0) status = 1;
  }
  // Output that could not be written overrides whatever status the catalogues gave.
  if (int error = out.Finish()) {
    ReportOutputFailure(io, error);
    return 2;
  }
  return status;
}

int RunTable(const CommandIo& io, const std::string& path) {
  // Within 80 columns: the name and site fields as a catalogue has them, whether the site is
  // palindromic, its effective length, and the subfiles besides ALL.ENZ (which holds every
  // entry), each in a column of its own that is blank where the entry is not in that subfile.
  constexpr const char* kRow = "%-24s %-25s %-3s %3s %s\n";
  char row[200];
  OutputStream out(io.files, io.out);
  std::snprintf(row, sizeof row, kRow, "name", "site", "pal", "len", "subfiles");
  out.Write(row);
  const auto visit = [&](const LineReader&, std::string_view line) {
    const EntrySite site = SiteOfLine(line);
    std::string subfiles;
    for (const SubfileDefinition& subfile : kSubfiles) {
      // Compares addresses, which works because the loop variable is a reference into kSubfiles
      // itself; a copy would never match.
      if (&subfile == &kSubfiles[0]) continue;  // ALL.ENZ
      const std::string_view name = subfile.name;
      // Drops the extension, so "6BASE.ENZ" is shown as "6BASE"; a name without a dot is kept
      // whole.
      const std::string_view shown = name.substr(0, name.find('.'));
      if (!subfiles.empty()) subfiles += ' ';
      // Blanks as wide as the name stand in for a subfile that lacks the entry. They also keep
      // `subfiles` from being empty, so the separator is added next time and the columns stay
      // aligned.
      subfiles += subfile.rule(site) ? std::string(shown) : std::string(shown.size(), ' ');
    }
    // Trims the blanks at the end. If there is nothing but blanks, the search gives npos, npos + 1
    // wraps to 0, and the whole string is erased.
    subfiles.erase(subfiles.find_last_not_of(' ') + 1);
    std::snprintf(row, sizeof row, kRow, VisibleText(NameOf(line)).c_str(),
                  VisibleText(site.view()).c_str(), IsPalindromicSite(site) ? "yes" : "no",
                  FormatLength(EffectiveLength(site)).c_str(), subfiles.c_str());
    out.Write(row);
  };
  CtrlZStop ctrlZ;
  if (const InputFailure failure = ReadCatalogue(io.files, path, visit, ctrlZ)) {
    ReportInputFailure(io, path, failure);
    return 2;
  }
  if (int error = out.Finish()) {
    ReportOutputFailure(io, error);
    return 2;
  }
  return 0;
}

namespace {

// Codes from 1000 up lie beyond any character value, so they cannot be confused with the code
// getopt_long returns for a one-letter option.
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
    "standard input; a FILE may be gzip-, bzip2-, xz- or zstd-compressed, and one of\n"
    "another kind (REBASE's file, a sequence file) is refused in one line.\n"
    "\n",
    kCheckOptions,
    "\n"
    "Exit status: 0 nothing found, 1 findings, 2 a file cannot be read, is binary,\n"
    "of another kind or past a bound, or the command line is wrong.\n"};

}  // namespace

int CheckCommand(const CommandIo& io, const std::vector<std::string>& arguments) {
  CommandOptions options("check", arguments, kCheckOptions);
  bool table = false;
  std::optional<std::string> against;
  std::string value;
  while (const auto code = options.Next(value)) {
    // Help is answered as soon as it is met, before later options are read or the files are looked
    // at.
    if (*code == kHelp) return Help(io, HelpText(kCheckHelp));
    if (*code == kTable) {
      if (table) return UsageError(io, "check", "--table given twice");
      table = true;
    }
    if (*code == kAgainst) {
      // "--against=" passes an empty value, which is refused here rather than taken as a path.
      if (value.empty()) return UsageError(io, "check", "--against needs a withrefm file");
      if (against) return UsageError(io, "check", "--against given twice");
      against = value;
    }
  }
  // Next returns nothing both at the end of the options and at a wrong one; only this test tells
  // them apart, so it must come before the operands are used.
  if (!options.problem().empty()) return UsageError(io, "check", options.problem());
  const std::vector<std::string> files = options.Operands();
  if (files.empty()) return UsageError(io, "check", "a catalogue to check is needed");
  // These views point into `files` and `against`, which must stay unchanged while `inputs` is in
  // use. The withrefm file is included, so "-" given both for it and for a catalogue is refused.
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
  if (const int status = RefuseOutputOntoAnInput(io, inputs)) return status;
  if (table) {
    return RunTable(io, files[0]);
  }
  // A null pointer means no comparison; otherwise it points at the local string, which outlives
  // the call.
  return RunCheck(io, files, against ? &*against : nullptr);
}

}  // namespace enzsplit::enzcat
