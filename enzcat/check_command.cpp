/*
 * Reads catalogues line by line through ReadCatalogue and writes what it learns to standard
 * output; failures go to standard error. RunCheck takes several files: its visit callback gathers,
 * sorts and prints the findings of one line and adds to the totals of the summary that ends each
 * file read whole. With `against`, the comparison runs first and its results are looked up by line
 * number in a later reading. RunTable prints a row per line of one file. Both buffer their output,
 * so Finish has to come last.
 */
#include "enzcat/check_command.h"

#include <array>
#include <cstdio>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "catalogue/line_reader.h"
#include "catalogue/load_catalogue.h"
#include "catalogue/site_analysis.h"
#include "catalogue/subfile_writer.h"
#include "enzcat/against_rebase.h"
#include "enzcat/catalogue_file.h"
#include "enzcat/catalogue_sources.h"
#include "enzcat/command_io.h"
#include "enzcat/line_findings.h"
#include "enzcat/text_input.h"
#include "text/visible_text.h"

namespace enzsplit::enzcat {
namespace {

// How many lines' findings may wait for a sign that the file is a withrefm file: its header
// runs some dozens of lines before the first record.
constexpr long kLinesHeld = 200;

// Repeated names are looked for among this many entries of a file: 300 are what enzsplit reads,
// the rest is room for files that are being merged.
constexpr long kNamesTracked = 10000;

// The summary's part for the comparison with REBASE.
std::string AgainstSummary(const RebaseComparison::PerFile& rebase) {
  std::string text = "; against REBASE: " + std::to_string(rebase.agree) + " agree, " +
                     std::to_string(rebase.differ) + " differ, " + std::to_string(rebase.missing) +
                     " not in REBASE";
  if (rebase.unwritable > 0) {
    text += ", " + std::to_string(rebase.unwritable) + " cannot be checked";
  }
  if (rebase.notCompared > 0) {
    text += ", " + std::to_string(rebase.notCompared) + " past entry " +
            std::to_string(kEntriesCompared) + " not compared";
  }
  return text;
}

// A whole number is written without decimals, any other with one: 6.0 gives "6" and 4.5 gives
// "4.5".
std::string FormatLength(double length) {
  char text[16];
  std::snprintf(text, sizeof text, length == static_cast<int>(length) ? "%.0f" : "%.1f", length);
  return text;
}

}  // namespace

// Returns 2 when an input could not be read, the comparison failed or output failed, 1 when there
// were findings, else 0. A catalogue that cannot be read in the loop does not stop the ones after
// it.
int RunCheck(const CommandIo& io, const std::vector<std::string>& paths,
             const std::string* against) {
  CatalogueSources sources(io.files, paths);
  RebaseComparison comparison;
  if (against != nullptr) {
    // The catalogues are needed for the comparison and again in the loop below. A pipe would have
    // nothing left for the second reading, so this has to come before both.
    if (!sources.HoldOnceOnlyCatalogues()) {
      const CatalogueSources::Problem& problem = sources.problem();
      if (problem.errorNumber != 0) {
        ReportSystemError(io, problem.path, problem.errorNumber);
      } else {
        ReportProblem(io, problem.path +
                              ": a catalogue that can be read only once (a pipe) is held in "
                              "memory for --against, up to " +
                              std::to_string(kHeldCatalogueBytes) +
                              " bytes; this one is longer: give it as a file");
      }
      return 2;
    }
    comparison = CompareWithRebase(io.files, sources, *against);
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
    RebaseComparison::PerFile* rebase = against != nullptr ? &comparison.files[index] : nullptr;
    const std::string shownPath = VisibleText(path);
    // The findings of the first lines are held until it is clear whether the file is a REBASE
    // withrefm file, so that a note saying so comes before them.
    std::string held;
    bool holding = true;
    // Only the first call has an effect: from then on print writes directly. Later calls return at
    // once, so visit may call this on every line past the limit.
    const auto release = [&](bool withrefm) {
      if (!holding) return;
      if (withrefm) {
        out.Write(shownPath +
                  ": this looks like a REBASE withrefm file, not a catalogue: enzcat import "
                  "reads such files\n");
      }
      out.Write(held);
      held = {};
      holding = false;
    };
    const auto print = [&](const Finding& finding) {
      const std::string text = shownPath + ":" + std::to_string(finding.line) + ":" +
                               std::to_string(finding.column) + ": " + finding.text + "\n";
      if (holding) {
        held += text;
      } else {
        out.Write(text);
      }
    };
    // Repeated names are looked for among the first kNamesTracked entries only, so a file of
    // any size is checked in the same memory.
    std::unordered_map<std::string, long> firstLineOfName;
    long entries = 0, found = 0;
    std::array<long, std::size(kSubfiles)> inSubfile{};
    CtrlZ ctrlZ;
    const auto visit = [&](const LineReader& lines, std::string_view line) {
      ++entries;
      if (holding && (line.starts_with("<1>") ||
                      (lines.lineNumber() == 1 && line.starts_with("REBASE version")))) {
        release(true);
      } else if (lines.lineNumber() > kLinesHeld) {
        release(false);
      }
      findings.clear();
      FindInLine(line, lines.fullLength(), lines.lineNumber(), findings);
      const std::string_view name = NameOf(line);
      if (!name.empty() && entries <= kNamesTracked) {
        auto [first, added] = firstLineOfName.emplace(name, lines.lineNumber());
        if (!added) {
          findings.push_back({lines.lineNumber(), 1,
                              "the name " + VisibleText(name) + " appears again (first on line " +
                                  std::to_string(first->second) + ")"});
        }
      }
      const EntrySite site = SiteOfLine(line);
      // A rule that holds adds 1. Each rule is asked separately, so one site may count in several
      // subfiles.
      for (std::size_t k = 0; k < std::size(kSubfiles); ++k)
        inSubfile[k] += kSubfiles[k].rule(site);
      // Testing for equality gives this finding once per file, at the first entry too many,
      // however many follow.
      if (entries == MaxEntries + 1) {
        findings.push_back({lines.lineNumber(), 1,
                            "more than 300 entries from here: enzsplit refuses the whole file"});
      }
      if (rebase != nullptr) {
        if (auto more = rebase->findings.find(lines.lineNumber()); more != rebase->findings.end()) {
          findings.insert(findings.end(), more->second.begin(), more->second.end());
        }
      }
      // Findings arrive by source, not by position. The stable sort puts them in column order and
      // keeps the order of arrival within a column, so a repeated name (column 1) comes before a
      // finding of FindInLine at column 30.
      std::stable_sort(findings.begin(), findings.end(),
                       [](const Finding& a, const Finding& b) { return a.column < b.column; });
      for (const Finding& finding : findings) print(finding);
      found += static_cast<long>(findings.size());
      if (rebase != nullptr) {
        // Notes follow the line's findings but are not added to `found`, so a file with notes
        // alone leaves the exit status at 0.
        if (auto notes = rebase->notes.find(lines.lineNumber()); notes != rebase->notes.end()) {
          for (const Finding& note : notes->second) print(note);
        }
      }
    };
    if (const InputFailure failure = ReadCatalogue(sources.of(index), path, visit, ctrlZ)) {
      ReportInputFailure(io, path, failure);
      status = 2;
      continue;
    }
    // A file of 200 lines or fewer may still have its findings held here; without this call they
    // would never be printed.
    release(false);
    if (ctrlZ.early) {
      print(
          {ctrlZ.line, ctrlZ.column, "Ctrl-Z before the end of the file: what follows is ignored"});
      ++found;
    }
    // The indexes 1, 2 and 3 tie this text to the order of kSubfiles. Moving a row there would put
    // a count under the wrong word, as "palindromic" is written here and not taken from the table.
    out.Write(
        shownPath + ": " + std::to_string(entries) + " entries, " + std::to_string(inSubfile[1]) +
        " palindromic, " + std::to_string(inSubfile[2]) + " in " + kSubfiles[2].name + ", " +
        std::to_string(inSubfile[3]) + " in " + kSubfiles[3].name + ", " + std::to_string(found) +
        (found == 1 ? " finding" : " findings") +
        (entries > kNamesTracked
             ? "; names past entry " + std::to_string(kNamesTracked) + " not checked for repeats"
             : "") +
        (rebase != nullptr ? AgainstSummary(*rebase) : "") + "\n");
    // A 2 left by an unreadable file is kept, not lowered to 1.
    if (found > 0 && status == 0) status = 1;
  }
  if (int error = out.Finish()) {
    ReportSystemError(io, "standard output", error);
    return 2;
  }
  return status;
}

int RunTable(const CommandIo& io, const std::string& path) {
  // One format serves the heading and the rows, so the columns line up. The widths pad but do not
  // cut: a longer field pushes the rest of its row to the right.
  constexpr const char* kRow = "%-24s %-25s %-11s %6s  %s\n";
  char row[200];
  OutputStream out(io.files, io.out);
  std::snprintf(row, sizeof row, kRow, "name", "site", "palindromic", "length", "subfiles");
  out.Write(row);
  const auto visit = [&](const LineReader&, std::string_view line) {
    const EntrySite site = SiteOfLine(line);
    std::string subfiles;
    for (const SubfileDefinition& subfile : kSubfiles) {
      // The name is cut at its first dot; one without a dot stays whole, since find then gives
      // npos.
      if (!subfile.rule(site)) continue;
      const std::string_view name = subfile.name;
      if (!subfiles.empty()) subfiles += ' ';
      subfiles += name.substr(0, name.find('.'));
    }
    std::snprintf(row, sizeof row, kRow, VisibleText(NameOf(line)).c_str(),
                  VisibleText(site.view()).c_str(), IsPalindromicSite(site) ? "yes" : "no",
                  FormatLength(EffectiveLength(site)).c_str(), subfiles.c_str());
    out.Write(row);
  };
  CtrlZ ctrlZ;
  if (const InputFailure failure = ReadCatalogue(io.files, path, visit, ctrlZ)) {
    ReportInputFailure(io, path, failure);
    return 2;
  }
  if (int error = out.Finish()) {
    ReportSystemError(io, "standard output", error);
    return 2;
  }
  return 0;
}

}  // namespace enzsplit::enzcat
