/*
 * Gathers named catalogue lines, looks their names up in the withrefm file and records where the
 * two disagree. Each file is read in one pass: the catalogues first, because the lookup is built
 * from the finished list of names, then the withrefm file, whose records are offered to that
 * lookup. Compare then puts each gathered entry in exactly one tally of its catalogue: missing,
 * unwritable, differ or agree. If the withrefm file cannot be read, the result carries the pass
 * status and no findings.
 */
#include "enzcat/against_rebase.h"

#include <string_view>
#include <unordered_map>

#include "catalogue/enzyme_catalogue.h"
#include "enzcat/catalogue_file.h"
#include "enzcat/name_lookup.h"
#include "rebase/rebase_site.h"
#include "text/visible_text.h"

namespace enzsplit::enzcat {
namespace {

// Owns copies of its texts, since they are compared only after the pass that supplied the line
// views is over.
struct ComparedEntry {
  std::size_t file;
  long line;
  std::string name;
  std::string written;  // columns 25-49 as the line writes them, with its slash
};

std::string WithoutSlash(std::string_view sequence) {
  // Erases the first slash only; a further one stays and counts in the comparison.
  std::string bases(sequence);
  if (const std::size_t slash = bases.find('/'); slash != std::string::npos) bases.erase(slash, 1);
  return bases;
}

// Compares one entry with its REBASE record: a finding when they differ, nothing when they agree.
void Compare(const ComparedEntry& entry, const NameMatch& match, const std::string& withrefm,
             RebaseComparison::PerFile& file) {
  const auto add = [&](std::size_t column, std::string text) {
    file.findings[entry.line].push_back({entry.line, column, std::move(text)});
  };
  const std::string name = VisibleText(entry.name);
  if (!match.found) {
    ++file.missing;
    add(1, name + " is not in " + VisibleText(withrefm) + DidYouMean(match.suggestions));
    return;
  }
  const RebaseRecord& record = match.record;
  const std::string rebase = VisibleText(record.site);
  const TranslatedSite site = TranslateRebaseSite(record.site, record.siteLength);
  if (!site.ok) {
    ++file.unwritable;
    add(kSequenceColumn, "REBASE's site " + rebase + " cannot be written in this format (" +
                             site.reason + "): the line cannot be checked against it");
    return;
  }
  // Blanks in what enzsplit reads as the site would vanish on the screen: then it is quoted.
  std::string written = VisibleText(entry.written);
  if (entry.written.find(' ') != std::string::npos) {
    written.insert(written.begin(), '"');
    written.push_back('"');
  }
  const std::string here = site.sequence;
  // Bases come before cuts: "G/AATTC" and "GAATTC" are equal here and are told apart by the cut
  // below, while a different base ends the comparison.
  if (WithoutSlash(entry.written) != WithoutSlash(here)) {
    ++file.differ;
    add(kSequenceColumn, "the site differs from REBASE: REBASE has " + rebase + ", here " + here +
                             "; this line has " + (written.empty() ? "none" : written));
    return;
  }
  // With equal bases the slash offsets can be compared directly: "G/AATTC" gives 1, "GA/ATTC"
  // gives 2. Two sites without a slash both give npos and agree.
  const std::size_t lineCut = entry.written.find('/'), rebaseCut = here.find('/');
  if (lineCut != rebaseCut) {
    ++file.differ;
    if (rebaseCut == std::string::npos) {
      add(kSequenceColumn + lineCut,
          "this line has a cut REBASE does not give: REBASE has " + rebase + ", here " + here);
    } else if (lineCut == std::string::npos) {
      // This line has no slash to point at, so the finding stands at the site's first column.
      add(kSequenceColumn, "REBASE gives a cut this line lacks: REBASE has " + rebase + ", here " +
                               here + "; this line has " + written);
    } else {
      add(kSequenceColumn + lineCut, "the cut differs from REBASE: REBASE has " + rebase +
                                         ", here " + here + "; this line has " + written);
    }
    return;
  }
  ++file.agree;
  if (match.kind == MatchKind::VariantSuffix || match.kind == MatchKind::CaseAndBlanks) {
    file.notes[entry.line].push_back(
        {entry.line, 1, "note: REBASE lists " + name + " as " + VisibleText(record.name)});
  }
}

}  // namespace

RebaseComparison CompareWithRebase(FileSystem& files, const CatalogueSources& catalogues,
                                   const std::string& withrefm) {
  RebaseComparison comparison;
  // Sized before reading, so a catalogue's index is valid here even if it yields no entry.
  comparison.files.resize(catalogues.paths().size());
  std::vector<ComparedEntry> entries;
  std::vector<std::string> names;
  std::unordered_map<std::string, std::size_t> nameIndex;
  for (std::size_t file = 0; file < catalogues.paths().size(); ++file) {
    CtrlZStop ctrlZ;
    const InputFailure failure = catalogues.Read(
        file,
        [&](const LineReader& lines, std::string_view line) {
          const std::string_view name = NameOf(line);
          if (name.empty()) return;
          // Past the limit reading goes on, only to count the named lines left out.
          if (entries.size() == kEntriesCompared) {
            ++comparison.files[file].notCompared;
            return;
          }
          entries.push_back(
              {file, lines.lineNumber(), std::string(name), std::string(SiteColumns(line))});
          // A repeated name keeps its first index: for A, B, A the map holds 0 and 1, matching the
          // positions in `names`, and both A entries share one lookup result.
          if (nameIndex.emplace(std::string(name), names.size()).second) {
            names.emplace_back(name);
          }
        },
        ctrlZ);
    (void)failure;  // the check itself reports a catalogue it cannot read
  }
  NameLookup lookup(names);
  comparison.pass =
      ReadWithrefmFile(files, withrefm, [&](const RebaseRecord& r) { lookup.Offer(r); });
  if (comparison.pass.status != WithrefmPass::Status::Read) return comparison;
  for (const ComparedEntry& entry : entries) {
    Compare(entry, lookup.Result(nameIndex.at(entry.name)), withrefm, comparison.files[entry.file]);
  }
  return comparison;
}

}  // namespace enzsplit::enzcat
