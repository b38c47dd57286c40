#include "enzcat/map_enzymes.h"

#include <algorithm>
#include <cerrno>
#include <unordered_map>
#include <unordered_set>

#include "catalogue/catalogue_line.h"
#include "compression/input_text.h"
#include "enzcat/against_rebase.h"
#include "enzcat/line_findings.h"
#include "enzcat/name_lookup.h"
#include "enzcat/supplier_counts.h"
#include "enzcat/withrefm_report.h"
#include "rebase/emboss_files.h"
#include "rebase/withrefm_file.h"
#include "sitesearch/site_search.h"
#include "text/source_reader.h"
#include "text/text_start.h"
#include "text/visible_text.h"

namespace enzsplit::enzcat {
namespace {

// A catalogue entry as read: where it stands and its site as written, for comparing it with
// REBASE's record of its name.
struct CatalogueEntryRead {
  long line;
  std::string name;
  std::string written;
};

// The enzymes being gathered, by name: REBASE's second record of a name adds its site.
class Gathered {
 public:
  explicit Gathered(MapEnzymes& enzymes) : enzymes_(enzymes) {}

  // Adds `sites` as the sites of enzyme `name`, a new one or one already gathered; false when
  // the sites would be more than kMostMappedSites.
  bool Add(const std::string& name, std::vector<EnzymeSite> sites, const RebaseRecord* record) {
    if (enzymes_.sites.size() + sites.size() > kMostMappedSites) return false;
    for (const EnzymeSite& site : sites) {
      // A site searched already (an isoschizomer's) costs nothing more.
      if (!searched_.insert(site.bases).second) continue;
      entries_ += SiteSearch::EntriesOf(site.bases) * (site.palindromic ? 1 : 2);
      if (entries_ > kMostSearchEntries) return false;
    }
    const auto [at, isNew] = indexOf_.emplace(name, enzymes_.enzymes.size());
    if (isNew) {
      MapEnzyme enzyme;
      enzyme.name = VisibleText(name);
      if (record != nullptr) {
        enzyme.suppliers = record->commercialSources;
        enzyme.methylation = record->methylation;
      }
      enzymes_.enzymes.push_back(std::move(enzyme));
    }
    MapEnzyme& enzyme = enzymes_.enzymes[at->second];
    for (EnzymeSite& site : sites) {
      const bool known = std::any_of(enzyme.sites.begin(), enzyme.sites.end(), [&](auto index) {
        const EnzymeSite& other = enzymes_.sites[index];
        return other.bases == site.bases && other.pairCount == site.pairCount &&
               std::equal(other.pairs.begin(), other.pairs.begin() + other.pairCount,
                          site.pairs.begin());
      });
      if (known) continue;
      enzyme.sites.push_back(static_cast<std::uint32_t>(enzymes_.sites.size()));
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

void TellTooMany(const CommandIo& io, const std::string& path) {
  ReportProblem(io, path + ": more than " + std::to_string(kMostMappedSites) +
                        " sites, or sites whose search needs more than " +
                        std::to_string(kMostSearchEntries) +
                        " table entries (some 800 MiB); map takes at most that many");
}

// Reads a catalogue's enzymes as enzsplit and check read its lines. A line whose site is not
// read whole (a blank or a note inside it, small letters, a letter of no code here, a site past
// column 49), or whose name came before, is told in check's words and left out; a site that
// looks typed in IUPAC's code is told and mapped as this catalogue's code reads it. False when
// the file cannot be read or holds too many (told).
bool ReadCatalogueEnzymes(const CommandIo& io, const std::string& path, InputText& input,
                          MapEnzymes& enzymes, std::vector<CatalogueEntryRead>& entries,
                          bool& told) {
  CtrlZStop ctrlZ;
  std::unordered_map<std::string, long> firstLines;
  std::vector<Finding> findings;
  Gathered gathered(enzymes);
  bool tooMany = false;
  const auto visit = [&](const LineReader& reader, std::string_view line) {
    const long number = reader.lineNumber();
    const std::string name = VisibleText(NameOf(line));
    const std::string where = path + ":" + std::to_string(number) + ": " +
                              (name.empty() ? std::string("the line") : name);
    const auto leaveOut = [&](const std::string& reason) {
      TellOnStandardError(io, where + " left out: " + reason);
      told = true;
      return true;
    };
    findings.clear();
    FindInLine(line, reader.fullLength(), number, findings);
    for (const Finding& finding : findings) {
      if (finding.effect == Finding::Effect::SiteNotReadWhole) return leaveOut(finding.text);
    }
    SiteOfLineResult read = SiteOfText(NameOf(line), SiteColumns(line));
    if (!read.site) return leaveOut(read.reason);
    const auto [first, isNew] = firstLines.emplace(read.site->name, number);
    if (!isNew) {
      return leaveOut("the name appears again (line " + std::to_string(first->second) +
                      " is used)");
    }
    for (const Finding& finding : findings) {
      if (finding.effect != Finding::Effect::SiteDoubtful) continue;
      TellOnStandardError(io, where + ": " + finding.text);
      told = true;
    }
    entries.push_back({number, read.site->name, std::string(SiteColumns(line))});
    const std::string siteName = read.site->name;
    if (!gathered.Add(siteName, {std::move(*read.site)}, nullptr)) {
      tooMany = true;
      return false;
    }
    return true;
  };
  SourceReader source(io.files);
  source.OpenSource(input);
  if (const InputFailure failure = ReadOpenedTextLines(source, visit, &ctrlZ)) {
    ReportInputFailure(io, path, failure);
    return false;
  }
  if (tooMany) {
    TellTooMany(io, path);
    return false;
  }
  return true;
}

// The sites of REBASE's record; none, with `reason`, when they cannot be mapped, a site of which
// the reader kept only the start included.
std::vector<EnzymeSite> SitesOfRecord(const std::string& name, const RebaseRecord& record,
                                      std::string& reason) {
  if (record.siteLength > record.site.size()) {
    reason = "a site of " + std::to_string(record.siteLength) + " characters, longer than " +
             std::to_string(record.site.size()) + " that are read";
    return {};
  }
  return SitesOfRebase(name, record.site, reason);
}

// Reads REBASE's file into `enzymes`: every record sold as asked, with all its sites (a name
// REBASE gives two records has both). A record without a known site ("?") is passed over; one
// whose site cannot be read is told and left out.
bool ReadRebaseEnzymes(const CommandIo& io, const EnzymeChoice& choice, InputText& input,
                       MapEnzymes& enzymes, bool& told) {
  Gathered gathered(enzymes);
  bool tooMany = false;
  const auto take = [&](const RebaseRecord& record) {
    if (tooMany || !SoldAsAsked(record, choice.commercialOnly, choice.suppliers)) return;
    std::string reason;
    std::vector<EnzymeSite> sites = SitesOfRecord(record.name, record, reason);
    if (sites.empty()) {
      if (record.site.find('?') != std::string::npos) return;
      TellOnStandardError(io, choice.path + ":" + std::to_string(record.siteLine) + ": " +
                                  VisibleText(record.name) + " left out: " + reason);
      told = true;
      return;
    }
    if (!gathered.Add(record.name, std::move(sites), &record)) tooMany = true;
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

// Gives the catalogue's enzymes REBASE's sites and cuts: each name is looked up as `import
// --names` looks it up; a site that differs from REBASE's record is told as `check --against`
// tells it, and REBASE's record is used. A name REBASE lacks keeps its catalogue line (told).
bool UseRebaseCuts(const CommandIo& io, const EnzymeChoice& choice,
                   const std::vector<CatalogueEntryRead>& entries, MapEnzymes& enzymes,
                   bool& told) {
  std::vector<std::string> names;
  for (const CatalogueEntryRead& entry : entries) names.push_back(entry.name);
  NameLookup lookup(names);
  // A name's second record (TaqII's second site): few, kept whole.
  std::unordered_map<std::string, std::vector<RebaseRecord>> repeats;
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
  Gathered gathered(chosen);
  const bool selecting = choice.commercialOnly || !choice.suppliers.empty();
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const CatalogueEntryRead& entry = entries[k];
    const std::string where = choice.path + ":" + std::to_string(entry.line) + ": ";
    const NameMatch match = lookup.Result(k);
    const EntryVerdict verdict = CompareEntry(entry.name, entry.written, match, choice.rebase);
    const MapEnzyme& own = enzymes.enzymes[k];
    if (!match.found) {
      TellOnStandardError(io,
                          where + verdict.text + (selecting ? "; left out" : "; its line is used"));
      told = true;
      if (!selecting) {
        std::vector<EnzymeSite> sites;
        for (std::uint32_t index : own.sites) sites.push_back(enzymes.sites[index]);
        gathered.Add(entry.name, std::move(sites), nullptr);
      }
      continue;
    }
    if (!SoldAsAsked(match.record, choice.commercialOnly, choice.suppliers)) continue;
    if (verdict.kind == EntryVerdict::Kind::Differ) {
      TellOnStandardError(
          io, where + VisibleText(entry.name) + ": " + verdict.text + "; REBASE's record is used");
      told = true;
    }
    std::string reason;
    std::vector<EnzymeSite> sites = SitesOfRecord(entry.name, match.record, reason);
    if (const auto more = repeats.find(match.record.name); more != repeats.end()) {
      for (const RebaseRecord& record : more->second) {
        std::vector<EnzymeSite> further = SitesOfRecord(entry.name, record, reason);
        std::move(further.begin(), further.end(), std::back_inserter(sites));
      }
    }
    if (sites.empty()) {
      TellOnStandardError(io, where + VisibleText(entry.name) + ": REBASE's site " +
                                  VisibleText(match.record.site) + " cannot be mapped (" + reason +
                                  "); its line is used");
      told = true;
      for (std::uint32_t index : own.sites) sites.push_back(enzymes.sites[index]);
    }
    gathered.Add(entry.name, std::move(sites), &match.record);
  }
  enzymes = std::move(chosen);
  return true;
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
  return inputs;
}

bool LooksLikeRebase(std::string_view start) {
  start = TextStart(start);
  if (start.starts_with('#') || start.starts_with("REBASE")) return true;
  for (std::size_t from = 0; from < start.size();) {
    const std::size_t end = std::min(start.find('\n', from), start.size());
    const std::string_view line = start.substr(from, end - from);
    if (line.size() >= 3 && line[0] == '<' && line[1] >= '1' && line[1] <= '8' && line[2] == '>') {
      return true;
    }
    from = end + 1;
  }
  return false;
}

int ReadMapEnzymes(const CommandIo& io, const EnzymeChoice& choice, MapEnzymes& enzymes) {
  const int fd = OpenInput(io.files, choice.path);
  if (fd < 0) {
    ReportSystemError(io, choice.path, errno);
    return 2;
  }
  InputText input(io.files, fd);
  std::string_view start;
  if (const int error = input.Start()) {
    ReportSystemError(io, choice.path, error);
    return 2;
  }
  if (!input.readable() || !input.Peek(65536, start)) {
    ReportSystemError(io, choice.path, input.readable() ? errno : ENOTSUP);
    return 2;
  }
  bool told = false;
  const bool rebase = LooksLikeRebase(start);
  if (rebase && !choice.rebase.empty()) {
    ReportProblem(io, choice.path + " is REBASE's file itself: --rebase goes with a catalogue");
    return 2;
  }
  if (rebase) {
    if (!ReadRebaseEnzymes(io, choice, input, enzymes, told)) return 2;
  } else {
    if (choice.rebase.empty() && (choice.commercialOnly || !choice.suppliers.empty())) {
      ReportProblem(io,
                    "--commercial and --supplier need REBASE's suppliers: give a REBASE file "
                    "as the enzymes, or --rebase FILE with " +
                        choice.path);
      return 2;
    }
    std::vector<CatalogueEntryRead> entries;
    if (!ReadCatalogueEnzymes(io, choice.path, input, enzymes, entries, told)) return 2;
    if (!choice.rebase.empty() && !UseRebaseCuts(io, choice, entries, enzymes, told)) return 2;
  }
  if (enzymes.enzymes.empty()) {
    TellUnknownSuppliers(io, choice.rebase.empty() ? choice.path : choice.rebase, choice.suppliers,
                         enzymes.suppliers);
    ReportProblem(io, choice.path + ": no enzyme to map");
    return 2;
  }
  return told ? 1 : 0;
}

}  // namespace enzsplit::enzcat
