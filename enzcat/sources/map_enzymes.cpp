#include "enzcat/sources/map_enzymes.h"

#include <algorithm>
#include <cerrno>
#include <unordered_map>
#include <unordered_set>

#include "catalogue/catalogue_line.h"
#include "compression/input_text.h"
#include "compression/opened_input.h"
#include "enzcat/cli/operand_kind.h"
#include "enzcat/sources/against_rebase.h"
#include "enzcat/sources/line_findings.h"
#include "enzcat/sources/name_list.h"
#include "enzcat/sources/name_lookup.h"
#include "enzcat/sources/supplier_counts.h"
#include "enzcat/sources/withrefm_report.h"
#include "enzyme/catalogue_notation.h"
#include "rebase/emboss_files.h"
#include "rebase/withrefm_file.h"
#include "sitesearch/site_search.h"
#include "text/visible_text.h"

namespace enzsplit::enzcat {
namespace {

// A catalogue entry as read: where it stands and its site as written, for comparing it with
// REBASE's record of its name.
struct CatalogueEntryRead {
  long line;
  std::string name;
  std::string written;
  bool listed = false;  // a names list's: no site of its own to compare or to keep
};

// Gathers the enzymes to map into MapEnzymes, by name: REBASE's second record of a name adds
// its site.
class EnzymeGatherer {
 public:
  explicit EnzymeGatherer(MapEnzymes& enzymes) : enzymes_(enzymes) {}

  // Adds `enzyme`, a new one or further sites of one already gathered (by name); false when the
  // sites would be more than kMostMappedSites.
  bool Add(Enzyme enzyme) {
    if (enzymes_.sites.size() + enzyme.sites.size() > kMostMappedSites) return false;
    for (const EnzymeSite& site : enzyme.sites) {
      // A site searched already (an isoschizomer's) costs nothing more.
      if (!searched_.insert(site.bases).second) continue;
      entries_ += SiteSearch::EntriesOf(site.bases) * (site.palindromic ? 1 : 2);
      if (entries_ > kMostSearchEntries) return false;
    }
    const auto [at, isNew] = indexOf_.emplace(enzyme.name, enzymes_.enzymes.size());
    if (isNew) {
      enzymes_.enzymes.push_back({VisibleText(enzyme.name),
                                  {},
                                  std::move(enzyme.suppliers),
                                  std::move(enzyme.methylation)});
    }
    MapEnzyme& gathered = enzymes_.enzymes[at->second];
    for (EnzymeSite& site : enzyme.sites) {
      const bool known = std::any_of(gathered.sites.begin(), gathered.sites.end(), [&](auto index) {
        const EnzymeSite& other = enzymes_.sites[index];
        return other.bases == site.bases && other.pairCount == site.pairCount &&
               std::equal(other.pairs.begin(), other.pairs.begin() + other.pairCount,
                          site.pairs.begin());
      });
      if (known) continue;
      gathered.sites.push_back(static_cast<std::uint32_t>(enzymes_.sites.size()));
      enzymes_.sites.push_back(std::move(site));
    }
    return true;
  }

 private:
  MapEnzymes& enzymes_;
  std::unordered_map<std::string, std::size_t> indexOf_;
  std::unordered_set<std::string> searched_;  // the sites counted
  std::size_t entries_ = 0;                   // of the search's tables, for those sites
};

// The model of the enzyme gathered at `index` of `enzymes`, named `name`: its sites.
Enzyme ModelOf(const MapEnzymes& enzymes, std::size_t index, const std::string& name) {
  Enzyme enzyme{name, {}, {}, {}};
  for (std::uint32_t site : enzymes.enzymes[index].sites) {
    enzyme.sites.push_back(enzymes.sites[site]);
  }
  return enzyme;
}

void TellTooMany(const CommandIo& io, const std::string& path) {
  ReportProblem(io, path + ": more than " + std::to_string(kMostMappedSites) +
                        " sites, or sites whose search needs more than " +
                        std::to_string(kMostSearchEntries) +
                        " table entries (some 800 MiB); map takes at most that many");
}

// What reading a catalogue's lines keeps from one line to the next.
struct CatalogueReading {
  const CommandIo& io;
  const std::string& path;
  std::vector<CatalogueEntryRead>& entries;
  bool& warned;  // something was told that makes map's status 1
  EnzymeGatherer gatherer;
  std::unordered_map<std::string, long> firstLines;  // by name
  std::vector<Finding> findings;                     // the line's, its memory kept for the next
  bool tooMany = false;
};

// Reads one catalogue line into `reading`, as ReadCatalogueEnzymes says; false when the enzymes
// would be too many, which ends the reading.
bool ReadCatalogueLine(CatalogueReading& reading, const LineReader& reader, std::string_view line) {
  const long number = reader.lineNumber();
  const std::string name = VisibleText(NameOf(line));
  const std::string where = reading.path + ":" + std::to_string(number) + ": " +
                            (name.empty() ? std::string("the line") : name);
  const auto leaveOut = [&](const std::string& reason) {
    TellOnStandardError(reading.io, where + " left out: " + reason);
    reading.warned = true;
    return true;
  };
  std::vector<Finding>& findings = reading.findings;
  findings.clear();
  FindInLine(line, reader.fullLength(), number, findings);
  for (const Finding& finding : findings) {
    if (finding.effect == Finding::Effect::SiteNotReadWhole) return leaveOut(finding.text);
  }
  // Blanks after the site are no part of it for mapping.
  const std::string_view columns = SiteColumns(line);
  CatalogueSiteResult read =
      ReadCatalogueSite(columns.substr(0, columns.find_last_not_of(' ') + 1));
  if (!read.site) return leaveOut(read.reason);
  const std::string ownName(NameOf(line));
  const auto [first, isNew] = reading.firstLines.emplace(ownName, number);
  if (!isNew) {
    return leaveOut("the name appears again (line " + std::to_string(first->second) + " is used)");
  }
  for (const Finding& finding : findings) {
    if (finding.effect != Finding::Effect::SiteDoubtful) continue;
    TellOnStandardError(reading.io, where + ": " + finding.text);
    reading.warned = true;
  }
  reading.entries.push_back({number, ownName, std::string(columns)});
  if (!reading.gatherer.Add({ownName, {std::move(*read.site)}, {}, {}})) {
    reading.tooMany = true;
    return false;
  }
  return true;
}

// Reads a catalogue's enzymes as enzsplit and check read its lines. A line whose site is not
// read whole (a blank or a note inside it, small letters, a letter of no code here, a site past
// column 49), or whose name came before, is told in check's words and left out; a site that
// looks typed in IUPAC's code is told and mapped as this catalogue's code reads it. False when
// the file cannot be read or holds too many (told).
bool ReadCatalogueEnzymes(const CommandIo& io, const std::string& path, OpenedInput& input,
                          MapEnzymes& enzymes, std::vector<CatalogueEntryRead>& entries,
                          bool& warned) {
  CtrlZStop ctrlZ;
  CatalogueReading reading{io, path, entries, warned, EnzymeGatherer(enzymes), {}, {}};
  const auto visit = [&](const LineReader& reader, std::string_view line) {
    return ReadCatalogueLine(reading, reader, line);
  };
  if (const InputFailure failure = ReadInputLines(input, visit, &ctrlZ)) {
    ReportInputFailure(io, path, failure);
    return false;
  }
  if (reading.tooMany) {
    TellTooMany(io, path);
    return false;
  }
  // enzsplit reads no further either: the entries after it are not mapped, as check tells.
  if (ctrlZ.early) {
    TellOnStandardError(io, path + ":" + std::to_string(ctrlZ.line) + ":" +
                                std::to_string(ctrlZ.column) +
                                ": Ctrl-Z before the end of the file: what follows is ignored");
    warned = true;
  }
  return true;
}

// Reads a names list given with --rebase: each name an entry whose sites REBASE gives. A name
// listed again is told and left out, as a catalogue's repeated name is.
bool ReadListedEnzymes(const CommandIo& io, const std::string& path, OpenedInput& input,
                       std::vector<CatalogueEntryRead>& entries, bool& warned) {
  std::vector<ListedName> listed;
  if (const InputFailure failure = ReadNameList(input, listed)) {
    ReportInputFailure(io, path, failure);
    return false;
  }
  if (const std::string tooMany = TooManyNames(path, listed.size()); !tooMany.empty()) {
    ReportProblem(io, tooMany);
    return false;
  }
  std::unordered_map<std::string, long> firstLines;
  for (const ListedName& name : listed) {
    if (const auto [first, isNew] = firstLines.emplace(name.name, name.line); !isNew) {
      TellOnStandardError(io, path + ":" + std::to_string(name.line) + ": " +
                                  VisibleText(name.name) +
                                  " left out: the name appears again (line " +
                                  std::to_string(first->second) + " is used)");
      warned = true;
      continue;
    }
    entries.push_back({name.line, name.name, {}, true});
  }
  return true;
}

// Why REBASE's record gives no sites to map, its site being read otherwise: no site known, a site
// of which the reader kept only the start, or the reading's refusal.
std::string WhyNoSites(const RebaseRecord& record) {
  switch (record.reading.outcome) {
    case SiteReading::Outcome::Unknown:
      return "no site known (?)";
    case SiteReading::Outcome::CutShort:
      return "a site of " + std::to_string(record.reading.length) + " characters, longer than " +
             std::to_string(record.site.size()) + " that are read";
    case SiteReading::Outcome::Refused:
    case SiteReading::Outcome::Sites:
      break;
  }
  return record.reading.reason;
}

// The sites of REBASE's record, read as the record was; none, with `reason`, when they cannot be
// mapped.
std::vector<EnzymeSite> SitesOfRecord(const RebaseRecord& record, std::string& reason) {
  if (record.reading.outcome == SiteReading::Outcome::Sites) return record.reading.sites;
  reason = WhyNoSites(record);
  return {};
}

// Reads REBASE's file into `enzymes`: every record sold as asked, with all its sites (a name
// REBASE gives two records has both). A record without a known site ("?") is passed over; one
// whose site cannot be read is told and left out.
bool ReadRebaseEnzymes(const CommandIo& io, const EnzymeChoice& choice, OpenedInput& input,
                       MapEnzymes& enzymes, bool& warned) {
  EnzymeGatherer gatherer(enzymes);
  bool tooMany = false;
  const auto take = [&](const RebaseRecord& record) {
    if (tooMany || !SoldAsAsked(record, choice.commercialOnly, choice.suppliers)) return;
    if (record.reading.outcome == SiteReading::Outcome::Unknown) return;
    if (record.reading.outcome != SiteReading::Outcome::Sites) {
      TellOnStandardError(io, choice.path + ":" + std::to_string(record.siteLine) + ": " +
                                  VisibleText(record.name) + " left out: " + WhyNoSites(record));
      warned = true;
      return;
    }
    if (!gatherer.Add(EnzymeOf(record))) tooMany = true;
  };
  const WithrefmPass pass = ReadWithrefmText(
      io.files, choice.path, input, take, [&](const RebaseRecord& record, long) { take(record); },
      choice.commercialOnly || !choice.suppliers.empty(), choice.reference);
  if (pass.status != WithrefmPass::Status::Read) {
    ReportWithrefmFailure(io, choice.path, pass, "");
    return false;
  }
  if (tooMany) {
    TellTooMany(io, choice.path);
    return false;
  }
  enzymes.suppliers = pass.suppliers;
  enzymes.fromRebase = true;
  return true;
}

// A name's second records (TaqII's second site), by REBASE's name: few, kept whole.
using RepeatedRecords = std::unordered_map<std::string, std::vector<RebaseRecord>>;

// The model of REBASE's `record` and of the records of its name that follow it, under `name`:
// all their sites; none, with `reason`, when they cannot be mapped.
Enzyme ModelOfRecords(const std::string& name, const RebaseRecord& record,
                      const RepeatedRecords& repeats, std::string& reason) {
  Enzyme enzyme{name, SitesOfRecord(record, reason), record.commercialSources, record.methylation};
  if (const auto more = repeats.find(record.name); more != repeats.end()) {
    for (const RebaseRecord& repeat : more->second) {
      std::vector<EnzymeSite> further = SitesOfRecord(repeat, reason);
      std::move(further.begin(), further.end(), std::back_inserter(enzyme.sites));
    }
  }
  return enzyme;
}

// Gives the catalogue's enzymes REBASE's sites and cuts: each name is looked up as `import
// --names` looks it up; a site that differs from REBASE's record is told as `check --against`
// tells it, and REBASE's record is used. A name REBASE lacks keeps its catalogue line (told).
bool UseRebaseCuts(const CommandIo& io, const EnzymeChoice& choice,
                   const std::vector<CatalogueEntryRead>& entries, MapEnzymes& enzymes,
                   bool& warned) {
  std::vector<std::string> names;
  for (const CatalogueEntryRead& entry : entries) names.push_back(entry.name);
  NameLookup lookup(names);
  RepeatedRecords repeats;
  std::size_t repeatsKept = 0;
  const WithrefmPass pass = ReadWithrefmFile(
      io.files, choice.rebase, [&](const RebaseRecord& record) { lookup.Offer(record); },
      [&](const RebaseRecord& record, long) {
        if (repeatsKept++ < kMostMappedSites) repeats[record.name].push_back(record);
      },
      choice.commercialOnly || !choice.suppliers.empty(), choice.reference);
  if (pass.status != WithrefmPass::Status::Read) {
    ReportWithrefmFailure(io, choice.rebase, pass, "");
    return false;
  }
  MapEnzymes chosen;
  chosen.suppliers = pass.suppliers;
  chosen.fromRebase = true;
  EnzymeGatherer gatherer(chosen);
  const bool selecting = choice.commercialOnly || !choice.suppliers.empty();
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const CatalogueEntryRead& entry = entries[k];
    const std::string where = choice.path + ":" + std::to_string(entry.line) + ": ";
    const NameMatch match = lookup.Result(k);
    // A listed name has no site of its own: REBASE's record is all there is.
    const EntryVerdict verdict =
        entry.listed && match.found ? EntryVerdict{}
                                    : CompareEntry(entry.name, entry.written, match, choice.rebase);
    if (!match.found) {
      const bool kept = !selecting && !entry.listed;
      TellOnStandardError(io, where + verdict.text + (kept ? "; its line is used" : "; left out"));
      warned = true;
      // A catalogue's entries are gathered one each, in order: entry k is enzyme k.
      if (kept) gatherer.Add(ModelOf(enzymes, k, entry.name));
      continue;
    }
    if (!SoldAsAsked(match.record, choice.commercialOnly, choice.suppliers)) continue;
    if (verdict.kind == EntryVerdict::Kind::Differ) {
      TellOnStandardError(
          io, where + VisibleText(entry.name) + ": " + verdict.text + "; REBASE's record is used");
      warned = true;
    }
    std::string reason;
    Enzyme rebase = ModelOfRecords(entry.name, match.record, repeats, reason);
    if (rebase.sites.empty()) {
      TellOnStandardError(io, where + VisibleText(entry.name) + ": REBASE's site " +
                                  VisibleText(match.record.site) + " cannot be mapped (" + reason +
                                  (entry.listed ? "); left out" : "); its line is used"));
      warned = true;
      if (entry.listed) continue;
      rebase.sites = ModelOf(enzymes, k, entry.name).sites;
    }
    gatherer.Add(std::move(rebase));
  }
  enzymes = std::move(chosen);
  return true;
}

// Gives each asked name the index of the enzyme it chose (`chosen`: its gathered name, or "" for
// none). A name of --enzymes that chose an enzyme an earlier one chose is told: mapped once.
void IndexAsked(const CommandIo& io, const EnzymeChoice& choice,
                const std::vector<std::string>& chosen, MapEnzymes& enzymes, bool& warned) {
  std::unordered_map<std::string_view, std::uint32_t> indexOf;
  for (std::size_t k = 0; k < enzymes.enzymes.size(); ++k) {
    indexOf.emplace(enzymes.enzymes[k].name, static_cast<std::uint32_t>(k));
  }
  std::unordered_map<std::uint32_t, const AskedName*> listedFirst;
  enzymes.asked.assign(chosen.size(), kNotChosen);
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    const auto found = chosen[k].empty() ? indexOf.end() : indexOf.find(chosen[k]);
    if (found == indexOf.end()) continue;
    enzymes.asked[k] = found->second;
    const AskedName& asked = choice.asked[k];
    if (!asked.listed) continue;
    if (const auto [first, isNew] = listedFirst.emplace(found->second, &asked); !isNew) {
      const AskedName& before = *first->second;
      const std::string place = before.where.starts_with("--") ? "" : " (" + before.where + ")";
      TellOfAsked(io, asked,
                  VisibleText(asked.name) + " is the same enzyme as " + VisibleText(before.name) +
                      place + ": mapped once");
      warned = true;
    }
  }
}

// An asked name whose enzyme cannot be mapped, for `reason`: told; false for a digest's, which
// ends the run, else the status becomes 1.
bool LeaveOutAsked(const CommandIo& io, const AskedName& asked, const std::string& reason,
                   bool& warned) {
  TellOfAsked(io, asked, VisibleText(asked.name) + " left out: " + reason);
  warned = true;
  return !asked.needed;
}

// Reads REBASE's file for the asked enzymes alone: every record is offered to the names'
// lookup as it streams past and only those the names take are modelled, so the other records
// cost neither memory nor words. False when the file cannot be read or a name is not there.
bool ReadAskedRebaseEnzymes(const CommandIo& io, const EnzymeChoice& choice, OpenedInput& input,
                            MapEnzymes& enzymes, bool& warned) {
  std::vector<std::string> names;
  for (const AskedName& asked : choice.asked) names.push_back(asked.name);
  NameLookup lookup(names, kMostKeptBytes, NameSpellings::Catalogue);
  RepeatedRecords repeats;
  std::size_t repeatsKept = 0;
  const bool selecting = choice.commercialOnly || !choice.suppliers.empty();
  const WithrefmPass pass = ReadWithrefmText(
      io.files, choice.path, input, [&](const RebaseRecord& record) { lookup.Offer(record); },
      [&](const RebaseRecord& record, long) {
        if (repeatsKept++ < kMostMappedSites) repeats[record.name].push_back(record);
      },
      selecting, choice.reference);
  if (pass.status != WithrefmPass::Status::Read) {
    ReportWithrefmFailure(io, choice.path, pass, "");
    return false;
  }
  enzymes.suppliers = pass.suppliers;
  enzymes.fromRebase = true;
  EnzymeGatherer gatherer(enzymes);
  std::vector<std::string> chosen(names.size());
  bool mapped = true;
  for (std::size_t k = 0; k < names.size(); ++k) {
    const AskedName& asked = choice.asked[k];
    const NameMatch match = lookup.Result(k);
    if (!TellAskedMatch(io, choice.path, asked, match)) {
      mapped = false;
      continue;
    }
    const RebaseRecord& record = match.record;
    if (!SoldAsAsked(record, choice.commercialOnly, choice.suppliers)) {
      mapped &= LeaveOutAsked(io, asked, "not sold by the suppliers chosen", warned);
      continue;
    }
    std::string reason;
    Enzyme model = ModelOfRecords(record.name, record, repeats, reason);
    if (model.sites.empty()) {
      mapped &= LeaveOutAsked(
          io, asked,
          "REBASE's site " + VisibleText(record.site) + " cannot be mapped (" + reason + ")",
          warned);
      continue;
    }
    chosen[k] = VisibleText(record.name);
    if (!gatherer.Add(std::move(model))) {
      TellTooMany(io, choice.path);
      return false;
    }
  }
  IndexAsked(io, choice, chosen, enzymes, warned);
  return mapped;
}

// Looks the asked names up among the enzymes gathered, as they spell them; with onlyAsked, keeps
// only the enzymes asked for, in the order asked. False when a name is not there (told).
bool ChooseGathered(const CommandIo& io, const EnzymeChoice& choice, MapEnzymes& enzymes,
                    bool& warned) {
  std::vector<std::string> names;
  for (const AskedName& asked : choice.asked) names.push_back(asked.name);
  NameLookup lookup(names, kMostKeptBytes, NameSpellings::Catalogue);
  for (std::size_t index = 0; index < enzymes.enzymes.size(); ++index) {
    RebaseRecord record;
    record.name = enzymes.enzymes[index].name;
    record.nameLine = static_cast<long>(index);
    record.commercialSources = enzymes.enzymes[index].suppliers;
    lookup.Offer(record);
  }
  std::vector<std::string> chosen(names.size());
  bool found = true;
  MapEnzymes kept;
  kept.suppliers = enzymes.suppliers;
  kept.fromRebase = enzymes.fromRebase;
  EnzymeGatherer gatherer(kept);
  for (std::size_t k = 0; k < names.size(); ++k) {
    const NameMatch match = lookup.Result(k);
    if (!TellAskedMatch(io, choice.path, choice.asked[k], match)) {
      found = false;
      continue;
    }
    chosen[k] = match.record.name;
    if (!choice.onlyAsked) continue;
    const MapEnzyme& enzyme = enzymes.enzymes[static_cast<std::size_t>(match.record.nameLine)];
    Enzyme model = ModelOf(enzymes, static_cast<std::size_t>(match.record.nameLine), enzyme.name);
    model.suppliers = enzyme.suppliers;
    model.methylation = enzyme.methylation;
    gatherer.Add(std::move(model));
  }
  if (choice.onlyAsked) enzymes = std::move(kept);
  IndexAsked(io, choice, chosen, enzymes, warned);
  return found;
}

}  // namespace

std::vector<std::string> EnzymeInputs(const EnzymeChoice& choice) {
  std::vector<std::string> inputs, companions;
  for (const std::string& path : {choice.path, choice.rebase}) {
    if (path.empty()) continue;
    inputs.push_back(path);
    // Each companion once: --reference's file goes with whichever file is EMBOSS's.
    for (std::string& companion : CompanionPaths(path, choice.reference)) {
      if (std::find(companions.begin(), companions.end(), companion) == companions.end()) {
        companions.push_back(std::move(companion));
      }
    }
  }
  inputs.insert(inputs.end(), companions.begin(), companions.end());
  if (const std::string_view list = AskedListPath(choice.names); !list.empty()) {
    inputs.emplace_back(list);
  }
  return inputs;
}

int ReadMapEnzymes(const CommandIo& io, const EnzymeChoice& choice, MapEnzymes& enzymes) {
  OpenedInput input = OpenInputFile(io.files, choice.path);
  if (!input) {
    ReportInputFailure(io, choice.path, input.failure);
    return 2;
  }
  const InputKind kind = input.format.kind;
  if (const std::string refusal =
          KindRefusal(input.format,
                      choice.rebase.empty() ? Operand::MapEnzymes : Operand::MapEnzymesWithRebase);
      !refusal.empty()) {
    ReportProblem(io, choice.path + refusal);
    return 2;
  }
  bool warned = false;  // something was told that makes the status 1
  const bool rebase = kind == InputKind::Withrefm || kind == InputKind::EmbossPattern;
  const bool onlyAsked = choice.onlyAsked || (rebase && choice.onlyAskedOfRebase);
  if (rebase && onlyAsked) {
    if (!ReadAskedRebaseEnzymes(io, choice, input, enzymes, warned)) return 2;
  } else if (rebase) {
    if (!ReadRebaseEnzymes(io, choice, input, enzymes, warned)) return 2;
  } else {
    if (choice.rebase.empty() && (choice.commercialOnly || !choice.suppliers.empty())) {
      ReportProblem(io,
                    "--commercial and --supplier need REBASE's suppliers: give a REBASE file "
                    "as the enzymes, or --rebase FILE with " +
                        choice.path);
      return 2;
    }
    std::vector<CatalogueEntryRead> entries;
    // Names of base letters alone (Sma1, Dra1) read as plain bases too; with --rebase, a list.
    if (kind == InputKind::NameList || (input.format.namesToo && !choice.rebase.empty())) {
      if (!ReadListedEnzymes(io, choice.path, input, entries, warned)) return 2;
    } else if (!ReadCatalogueEnzymes(io, choice.path, input, enzymes, entries, warned)) {
      return 2;
    }
    if (!choice.rebase.empty() && !UseRebaseCuts(io, choice, entries, enzymes, warned)) return 2;
  }
  if (!choice.asked.empty() && !(rebase && onlyAsked) &&
      !ChooseGathered(io, choice, enzymes, warned)) {
    return 2;
  }
  if (enzymes.enzymes.empty()) {
    TellUnknownSuppliers(io, choice.rebase.empty() ? choice.path : choice.rebase, choice.suppliers,
                         enzymes.suppliers);
    ReportProblem(io, choice.path + ": no enzyme to map");
    return 2;
  }
  return warned ? 1 : 0;
}

}  // namespace enzsplit::enzcat
