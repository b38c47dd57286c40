#include "enzcat/sources/against_rebase.h"

#include <optional>
#include <string_view>
#include <unordered_map>

#include "catalogue/enzyme_catalogue.h"
#include "enzcat/sources/catalogue_file.h"
#include "enzcat/sources/name_lookup.h"
#include "enzyme/catalogue_notation.h"
#include "text/visible_text.h"

namespace enzsplit::enzcat {
namespace {

struct ComparedEntry {
  std::size_t file;
  long line;
  std::string name;
  std::string written;  // columns 25-49 as the line writes them, with its slash
};

// Where a site's one cut pair puts a catalogue's slash: the bases before it, or none.
std::optional<long> SlashOf(const EnzymeSite& site) {
  if (site.pairCount == 0) return std::nullopt;
  return site.pairs[0].top;
}

// Compares one entry with its REBASE record: a finding when they differ, nothing when they agree.
void Compare(const ComparedEntry& entry, const NameMatch& match, const std::string& withrefm,
             RebaseComparison::PerFile& file) {
  const EntryVerdict verdict = CompareEntry(entry.name, entry.written, match, withrefm);
  switch (verdict.kind) {
    case EntryVerdict::Kind::Agree:
      ++file.agree;
      break;
    case EntryVerdict::Kind::Missing:
      ++file.missing;
      break;
    case EntryVerdict::Kind::Unwritable:
      ++file.unwritable;
      break;
    case EntryVerdict::Kind::Differ:
      ++file.differ;
      break;
  }
  if (!verdict.text.empty()) {
    auto& where = verdict.kind == EntryVerdict::Kind::Agree ? file.notes : file.findings;
    where[entry.line].push_back({entry.line, verdict.column, verdict.text});
  }
}

}  // namespace

EntryVerdict CompareEntry(std::string_view entryName, std::string_view entryWritten,
                          const NameMatch& match, const std::string& withrefm) {
  using Kind = EntryVerdict::Kind;
  const std::string name = VisibleText(entryName);
  if (!match.found) {
    return {Kind::Missing, 1,
            name + " is not in " + VisibleText(withrefm) + DidYouMean(match.suggestions)};
  }
  const RebaseRecord& record = match.record;
  const std::string rebase = VisibleText(record.site);
  // The line import would write for the record, read back as this line is: the two models.
  const TranslatedSite site = CatalogueSequenceOf(record.reading);
  if (!site.ok) {
    return {Kind::Unwritable, kSequenceColumn,
            "REBASE's site " + rebase + " cannot be written in this format (" + site.reason +
                "): the line cannot be checked against it"};
  }
  const CatalogueSiteResult imported = ReadCatalogueSite(site.sequence);
  const CatalogueSiteResult own = ReadCatalogueSite(entryWritten);
  // Blanks in what enzsplit reads as the site would vanish on the screen: then it is quoted.
  std::string written = VisibleText(entryWritten);
  if (entryWritten.find(' ') != std::string::npos) {
    written.insert(written.begin(), '"');
    written.push_back('"');
  }
  const std::string& here = site.sequence;
  if (!own.site || own.site->bases != imported.site->bases) {
    return {Kind::Differ, kSequenceColumn,
            "the site differs from REBASE: REBASE has " + rebase + ", here " + here +
                "; this line has " + (written.empty() ? "none" : written)};
  }
  const std::optional<long> lineCut = SlashOf(*own.site), rebaseCut = SlashOf(*imported.site);
  if (lineCut != rebaseCut) {
    const std::size_t column = kSequenceColumn + static_cast<std::size_t>(lineCut.value_or(0));
    if (!rebaseCut && site.cutNotMirrored) {
      // The slash stands within the site, where REBASE may even cut the top strand: it is its
      // mirror on the other strand that REBASE does not give.
      return {Kind::Differ, column,
              "this line's slash cuts the other strand at the mirror place, where REBASE does "
              "not: REBASE has " +
                  rebase + ", here " + here};
    }
    if (!rebaseCut) {
      return {Kind::Differ, column,
              "this line has a cut REBASE does not give: REBASE has " + rebase + ", here " + here};
    }
    if (!lineCut) {
      return {Kind::Differ, kSequenceColumn,
              "REBASE gives a cut this line lacks: REBASE has " + rebase + ", here " + here +
                  "; this line has " + written};
    }
    return {Kind::Differ, column,
            "the cut differs from REBASE: REBASE has " + rebase + ", here " + here +
                "; this line has " + written};
  }
  if (match.kind == MatchKind::VariantSuffix || match.kind == MatchKind::CaseAndBlanks) {
    return {Kind::Agree, 1, "note: REBASE lists " + name + " as " + VisibleText(record.name)};
  }
  return {Kind::Agree, 0, {}};
}

RebaseComparison CompareWithRebase(FileSystem& files, const CatalogueSources& catalogues,
                                   const std::string& withrefm) {
  RebaseComparison comparison;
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
          if (entries.size() == kEntriesCompared) {
            ++comparison.files[file].notCompared;
            return;
          }
          entries.push_back(
              {file, lines.lineNumber(), std::string(name), std::string(SiteColumns(line))});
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
