#include "enzcat/commands/map_command.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

#include "enzcat/cli/command_line.h"
#include "enzcat/cli/operand_kind.h"
#include "enzcat/cli/output_target.h"
#include "enzcat/commands/map_fragments.h"
#include "enzcat/pictures/map_svg.h"
#include "enzcat/pictures/svg_document.h"
#include "enzcat/sources/asked_enzymes.h"
#include "enzcat/writers/map_bed.h"
#include "enzcat/writers/map_gff3.h"
#include "enzcat/writers/map_summary.h"
#include "enzcat/writers/map_text.h"
#include "enzcat/writers/map_tsv.h"
#include "enzcat/writers/track_names.h"
#include "sequence/sequence_file.h"
#include "sitesearch/site_search.h"
#include "text/visible_text.h"
#include "text/with_commas.h"

namespace enzsplit::enzcat {
namespace {

// The enzymes one --digest names, as indices into `enzymes`: its names are those of
// `enzymes.asked` from `first` (each looked up, and refused when not there, as the enzymes were
// read). False, each told, when an enzyme's cut is not known or the digest names it twice: that
// second name of one enzyme is refused, not passed over, as it was most likely meant for another.
bool FindDigestEnzymes(const CommandIo& io, const MapOptions& options,
                       const std::vector<std::string>& names, const MapEnzymes& enzymes,
                       std::size_t first, std::vector<std::size_t>& chosen) {
  bool found = true;
  std::vector<std::size_t> repeated;  // the enzymes named twice, told once each
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::uint32_t index = enzymes.asked[first + k];
    // Reading the enzymes refused a digest's name that chose none; this one never comes.
    if (index == kNotChosen) return false;
    const MapEnzyme& enzyme = enzymes.enzymes[index];
    const bool cutKnown = std::all_of(enzyme.sites.begin(), enzyme.sites.end(),
                                      [&](auto site) { return enzymes.sites[site].cutKnown(); });
    if (!cutKnown) {
      ReportProblem(io, "--digest: the cut of " + enzyme.name + " is not known (" +
                            options.enzymes.path +
                            " gives its site alone): it cannot be in a "
                            "digest");
      found = false;
      continue;
    }
    if (std::find(chosen.begin(), chosen.end(), index) != chosen.end()) {
      if (std::find(repeated.begin(), repeated.end(), index) == repeated.end()) {
        std::string written;
        for (const std::string& name : names) written += (written.empty() ? "" : ",") + name;
        ReportProblem(io, "--digest " + written + ": names " + enzyme.name +
                              " twice; give each enzyme of a digest once");
        repeated.push_back(index);
      }
      found = false;
      continue;
    }
    chosen.push_back(index);
  }
  return found;
}

// Why the region of `option` (--within, --cutting) does not fit a sequence of `size` bases; ""
// when it does or is not given.
std::string RegionProblem(std::string_view option,
                          const std::optional<std::pair<std::size_t, std::size_t>>& region,
                          std::size_t size, bool circular) {
  if (!region) return {};
  const auto [first, last] = *region;
  const std::string given =
      std::string(option) + " " + std::to_string(first) + "-" + std::to_string(last);
  if (first > size || last > size) {
    return given + " lies past its " + std::to_string(size) + " bases";
  }
  if (first > last && !circular)
    return given + " wraps round the origin, and the sequence is linear";
  return {};
}

std::string RegionProblem(const ShowFilter& filter, std::size_t size, bool circular) {
  std::string problem = RegionProblem("--within", filter.within, size, circular);
  return problem.empty() ? RegionProblem("--cutting", filter.cutting, size, circular) : problem;
}

// Whether the search found hits it did not keep, past the `hitsHeld` it holds at most.
bool HitsLeftOut(const std::vector<EnzymeHits>& hits, const std::vector<std::uint32_t>& withHits) {
  return std::any_of(withHits.begin(), withHits.end(), [&](std::uint32_t searched) {
    return !hits[searched].more && hits[searched].found > hits[searched].size();
  });
}

// Writes the lines of the enzymes from `first` to before `end`, the results holding their hits
// alone; with `everyEnzyme`, called for a group without hits too (--summary's lines of 0).
struct GroupWriter {
  std::function<void(std::uint32_t first, std::uint32_t end)> lines;
  bool everyEnzyme = false;
};

// Writes the TSV of every break (or the summary) of a record whose hits are more than
// `hitsHeld`: the enzymes in their order, as many at a time as `hitsHeld` holds by the hits counted
// (at least one), each group's sites searched again. A group's lists are let go before the next.
void WriteBreaksInGroups(OutputStream& out, const SequenceRecord& record, bool circular,
                         std::size_t cap, std::size_t hitsHeld, const MapEnzymes& enzymes,
                         const SiteSearch& search, std::vector<EnzymeHits>& hits,
                         std::vector<std::uint32_t>& withHits, MapResults& results,
                         const GroupWriter& write) {
  std::vector<std::size_t> found(enzymes.sites.size(), 0);
  for (const std::uint32_t searched : withHits) found[searched] = hits[searched].found;
  const auto release = [&] {
    for (const std::uint32_t searched : withHits) hits[searched].Release();
  };
  release();
  std::vector<bool> only(enzymes.sites.size());
  const auto count = static_cast<std::uint32_t>(enzymes.enzymes.size());
  for (std::uint32_t first = 0; first < count && !out.failed();) {
    std::fill(only.begin(), only.end(), false);
    std::size_t taken = 0;
    std::uint32_t end = first;
    for (; end < count; ++end) {
      std::size_t more = 0;
      for (const std::uint32_t site : enzymes.enzymes[end].sites) {
        const std::uint32_t searched = search.SearchedAs(site);
        if (!only[searched]) more += found[searched];
      }
      if (end > first && taken + more > hitsHeld) break;
      for (const std::uint32_t site : enzymes.enzymes[end].sites) {
        const std::uint32_t searched = search.SearchedAs(site);
        if (!only[searched]) {
          only[searched] = true;
          hits[searched].reserve(std::min(found[searched], cap));
        }
      }
      taken += more;
    }
    // Enzymes without hits have no lines: no pass for a group of them alone.
    if (taken == 0) {
      if (write.everyEnzyme) {
        results.FillFromHits(hits, {}, record.bases, circular, false);
        write.lines(first, end);
      }
      first = end;
      continue;
    }
    search.Find(record.bases, circular, cap, hits, withHits, SIZE_MAX, &only);
    results.FillFromHits(hits, withHits, record.bases, circular, false);
    write.lines(first, end);
    release();
    first = end;
  }
}

// --summary's line of a digest of a record searched a group at a time: its enzymes' sites searched
// again, alone.
void SummarizeDigestAlone(OutputStream& out, const SequenceRecord& record, bool circular,
                          std::size_t cap, const MapEnzymes& enzymes, const SiteSearch& search,
                          std::vector<EnzymeHits>& hits, std::vector<std::uint32_t>& withHits,
                          MapResults& results, SummaryTsv& summary,
                          const std::vector<std::size_t>& digest) {
  std::vector<bool> only(enzymes.sites.size());
  for (const std::size_t index : digest) {
    for (const std::uint32_t site : enzymes.enzymes[index].sites) {
      only[search.SearchedAs(site)] = true;
    }
  }
  search.Find(record.bases, circular, cap, hits, withHits, SIZE_MAX, &only);
  results.FillFromHits(hits, withHits, record.bases, circular, false);
  summary.WriteDigest(out, record, results, false, digest);
  for (const std::uint32_t searched : withHits) hits[searched].Release();
}

// A record whose features are not all drawn, past the most one picture draws: how many are.
void TellFeaturesPassed(const CommandIo& io, const std::string& path,
                        const SequenceRecord& record) {
  ReportProblem(io, path + ": " + VisibleText(record.name) + ": " +
                        WithCommas(record.features.size() + record.featuresPassed) + " features, " +
                        WithCommas(record.features.size()) +
                        " of them drawn: one picture draws at most " + WithCommas(kMostFeatures));
}

// A record whose hits pass what the text report holds: its report is left out, not held without
// end.
void TellReportLeftOut(const CommandIo& io, const std::string& path, const SequenceRecord& record,
                       const std::vector<EnzymeHits>& hits,
                       const std::vector<std::uint32_t>& withHits, std::size_t hitsHeld) {
  std::size_t found = 0;
  for (const std::uint32_t searched : withHits) found += hits[searched].found;
  ReportProblem(io, path + ": " + VisibleText(record.name) + ": " + WithCommas(found) +
                        " sites, past the " + WithCommas(hitsHeld) +
                        " the text report holds: its report left out (--format tsv writes "
                        "every break, --cuts and fewer enzymes shorten the report)");
}

// Ends the output: standard output flushed, or OUT replaced by what was written, when every
// record was mapped; else a file OUT is left as it was (told). OUT that is a descriptor or a
// device has had the text as it was made, as standard output has. The exit status.
int FinishOutput(const CommandIo& io, const MapOptions& options, OutputTarget& target,
                 OutputStream& out, int status) {
  const int error = out.Finish();
  if (!options.output) {
    if (error == 0) return status;
    ReportOutputFailure(io, error);
    return 2;
  }
  const std::string& path = *options.output;
  if (error != 0) {
    target.Abandon();
    ReportSystemError(io, path, error);
    return 2;
  }
  if (status == 2 && !target.streams()) {
    target.Abandon();
    ReportProblem(io, path + ": left as it was, as not every record was mapped");
    return 2;
  }
  std::string problem;
  if (const int failed = target.Commit("", problem)) {
    ReportSystemError(io, problem, failed);
    return 2;
  }
  return status;
}

// Every --digest's enzymes, as indices into `enzymes`, one list a digest; false when a name of
// one is refused (each told).
bool FindEveryDigest(const CommandIo& io, const MapOptions& options, const MapEnzymes& enzymes,
                     std::size_t first, std::vector<std::vector<std::size_t>>& digests) {
  bool digestsFound = true;
  for (std::size_t k = 0; k < digests.size(); ++k) {
    digestsFound &= FindDigestEnzymes(io, options, options.digests[k], enzymes, first, digests[k]);
    first += options.digests[k].size();
  }
  return digestsFound;
}

// The most hits of a site kept for a sequence.
// With --cuts MIN-MAX, an enzyme is known to cut more than MAX times once a site of it has
// more than four times MAX + 1 hits (one break is made by at most four hits: a hit on each
// strand for each of two pairs of cuts), besides the hits that make no break, those whose
// cuts fall past an end of a linear sequence: they start within a site's reach of an end, on
// either strand. No more hits are kept. The lists of enzymes that cut once or never need MAX
// of 1 at least.
std::size_t HitsKeptOfASite(const MapOptions& options, const MapEnzymes& enzymes,
                            bool digestsGiven) {
  std::size_t cap = std::numeric_limits<std::size_t>::max();
  if (options.filter.cuts && !digestsGiven && !options.fragments) {
    long reach = 0;  // the most bases a site and its cuts span from the site's first base
    for (const EnzymeSite& site : enzymes.sites) {
      const auto length = static_cast<long>(site.bases.size());
      for (std::size_t k = 0; k < site.pairCount; ++k) {
        const CutPair& pair = site.pairs[k];
        reach = std::max({reach, length - std::min({pair.top, pair.bottom, 0L}),
                          std::max({pair.top, pair.bottom, length})});
      }
    }
    cap = 4 * (std::max<std::size_t>(options.filter.cuts->second, 1) + 1) +
          4 * static_cast<std::size_t>(reach);
  }
  return cap;
}

// -o OUT, judged before any sequence is read, so that a wrong OUT costs no time; false when it
// is refused (told).
bool PrepareOutputFile(const CommandIo& io, const MapOptions& options, OutputTarget& target) {
  std::vector<std::string> inputs = options.sequences;
  for (std::string& input : EnzymeInputs(options.enzymes)) inputs.push_back(std::move(input));
  std::string problem;
  const int error = target.Prepare(*options.output, inputs, problem);
  if (error == kOutRefused) {
    ReportProblem(io, problem + "; nothing written");
    return false;
  }
  if (error != 0) {
    ReportSystemError(io, problem, error);
    return false;
  }
  return true;
}

// Whether the output shows enzymes beyond those named: the text report and the pictures show
// every enzyme, and so do each enzyme's fragments and the summary. A --digest in any other
// output (TSV, and every format of lines for other tools) needs only the digest's enzymes.
bool ShowsEveryEnzyme(const MapOptions& options) {
  const bool textOrPicture = !options.tsv && !options.bed && !options.gff3;
  return textOrPicture || options.fragments || options.summary || options.digests.empty();
}

// Whether the text report shows the digests alone when ENZYMES is REBASE's file itself, as
// TextReport decides: then it needs only their enzymes too.
bool TextShowsDigestsAlone(const MapOptions& options) {
  return !options.tsv && !options.svg && !options.bed && !options.gff3 && !options.summary &&
         !options.digests.empty() && !options.filter.Any() && !options.picture &&
         !options.fragments && !options.order && options.enzymes.rebase.empty();
}

std::size_t DigestNameCount(const MapOptions& options) {
  std::size_t count = 0;
  for (const std::vector<std::string>& digest : options.digests) count += digest.size();
  return count;
}

// The names the run asks for, --enzymes' and then the digests', and whether only their
// enzymes are mapped; false when --enzymes' list cannot be read (told).
bool AskForEnzymes(const CommandIo& io, const MapOptions& options, EnzymeChoice& choice) {
  if (!choice.names.empty() && !ReadAskedNames(io, choice.names, choice.asked)) return false;
  choice.onlyAsked = !choice.names.empty() || !ShowsEveryEnzyme(options);
  choice.onlyAskedOfRebase = TextShowsDigestsAlone(options);
  for (const std::vector<std::string>& digest : options.digests) {
    for (const std::string& name : digest) choice.asked.push_back({name, "--digest", true, false});
  }
  return true;
}

// What the run does after a record.
enum class AfterRecord {
  kNextRecord,
  kEndOfFile,  // the reader of the output has gone: nothing more is read
  kStop,       // the run ends with status 2, its output not finished
};

// One run of map over every sequence file, once the enzymes are read and OUT is prepared.
class MapRun {
 public:
  MapRun(const CommandIo& io, const MapOptions& options, const MapEnzymes& enzymes,
         const SiteSearch& search, const std::vector<std::vector<std::size_t>>& digests,
         const FragmentWindow& window, std::size_t cap, OutputTarget& target, int status)
      : io_(io),
        options_(options),
        enzymes_(enzymes),
        search_(search),
        digests_(digests),
        cap_(cap),
        target_(target),
        out_(io.files, options.output ? target.fd() : io.out),
        choices_{options.filter,
                 options.fragments,
                 options.picture,
                 digests,
                 options.enzymes.suppliers,
                 options.order,
                 enzymes.fromRebase && options.enzymes.rebase.empty()},
        report_(choices_, enzymes),
        breaksTsv_(enzymes),
        summary_(enzymes),
        sitesBed_(enzymes),
        sitesGff3_(enzymes, options.gff3BlockFeatures),
        results_(enzymes, search),
        status_(status),
        fragmentsTsv_(options.tsv && (options.fragments || !digests.empty())),
        needBreaks_((!options.tsv && !options.bed && !options.gff3 && !options.summary) ||
                    fragmentsTsv_ || options.filter.Any()),
        drawsFeatures_(options.svg && digests.empty()) {
    if (StreamsFragments(options)) {
      fragments_ =
          std::make_unique<FragmentOutput>(out_, options, enzymes, search, digests, window);
    }
  }

  // The exit status.
  int Run() {
    for (const std::string& path : options_.sequences) {
      // Once the reader of standard output has gone (`| head`), the rest is neither read nor
      // searched.
      if (out_.failed()) break;
      if (!MapFile(path)) return 2;
    }
    if (!pictures_.empty()) pictures_.Write(out_);
    return FinishOutput(io_, options_, target_, out_, status_);
  }

 private:
  bool MapFile(const std::string& path);
  bool MapRecords(const std::string& path, SequenceInput& input, SequenceFailure& failure);
  AfterRecord MapRecord(const std::string& path, const SequenceRecord& record);
  AfterRecord DrawRecord(const std::string& path, const SequenceRecord& record);
  AfterRecord WriteInGroups(const SequenceRecord& record, bool circular);
  void WriteRecord(const SequenceRecord& record, std::size_t ambiguousBases);

  // The TSV header goes out with the first sequence read whole: a run that reads none writes
  // nothing on standard output.
  void WriteHeaderOnce(std::string_view header) {
    if (!headerWritten_) out_.Write(header);
    headerWritten_ = true;
  }

  // A word on standard error is told after whatever standard output holds so far, which goes
  // out first. False when standard output cannot take it (told).
  bool Flushed() {
    if (const int error = out_.Finish()) {
      ReportOutputFailure(io_, error);
      return false;
    }
    return true;
  }

  // A file or record that cannot be mapped; false when standard output cannot take what it
  // holds (told).
  bool Refuse(const std::string& path, const SequenceFailure& failure) {
    if (!Flushed()) return false;
    if (failure.errorNumber != 0) {
      ReportSystemError(io_, path, failure.errorNumber);
    } else {
      ReportProblem(io_, path + ": " + failure.problem);
    }
    status_ = 2;
    return true;
  }

  const CommandIo& io_;
  const MapOptions& options_;
  const MapEnzymes& enzymes_;
  const SiteSearch& search_;
  const std::vector<std::vector<std::size_t>>& digests_;
  const std::size_t cap_;
  OutputTarget& target_;
  OutputStream out_;
  SvgDocument pictures_;
  TextChoices choices_;
  TextReport report_;
  BreaksTsv breaksTsv_;
  SummaryTsv summary_;
  SitesBed sitesBed_;
  SitesGff3 sitesGff3_;
  TrackNames trackNames_;
  MapResults results_;
  std::vector<EnzymeHits> hits_;
  std::vector<std::uint32_t> withHits_;
  int status_;
  bool headerWritten_ = false;
  const bool fragmentsTsv_;
  // The TSV of every break and the BED and GFF3 of every site, unfiltered, need no break held.
  const bool needBreaks_;
  const std::size_t bound_ = BaseBoundOfThisMachine();
  // Only the map's picture draws features, kMostFeatures of them in all, as the document is held
  // whole: for every other output they are not even read.
  const bool drawsFeatures_;
  std::size_t featuresLeft_ = kMostFeatures;
  // The fragments' TSV or BED, Juicer's file: written as each record's cuts are worked out.
  std::unique_ptr<FragmentOutput> fragments_;
};

// Maps every record of one sequence file; false when the run ends there with status 2.
bool MapRun::MapFile(const std::string& path) {
  // Opened by the front door, and refused here when it is no sequence file, in the words
  // every command refuses an input in.
  OpenedInput opened = OpenInputFile(io_.files, path);
  SequenceFailure failure;
  if (const std::string refusal = opened ? KindRefusal(opened.format, Operand::Sequence) : "";
      !refusal.empty()) {
    if (!Flushed()) return false;
    ReportProblem(io_, path + refusal);
    status_ = 2;
    return true;
  }
  SequenceInput input(io_.files, path, std::move(opened), bound_);
  if (!input.Open(failure)) return Refuse(path, failure);
  if (!MapRecords(path, input, failure)) return false;
  // A trimmer's reads of no bases: one line for all, the run as good as the reads mapped.
  if (const std::size_t empty = input.emptyReads(); empty > 0 && !out_.failed()) {
    if (!Flushed()) return false;
    ReportProblem(io_, path + ": " +
                           Counted(static_cast<long>(empty), "empty read", "empty reads") +
                           " (no bases) passed over");
  }
  return true;
}

// Reads and maps the records of an opened file to its end; false when the run ends there with
// status 2.
bool MapRun::MapRecords(const std::string& path, SequenceInput& input, SequenceFailure& failure) {
  SequenceRecord record;
  for (;;) {
    input.BoundFeatures({drawsFeatures_, featuresLeft_});
    const SequenceInput::Step step = input.Next(record, failure);
    if (step == SequenceInput::Step::End) return true;
    if (step != SequenceInput::Step::Record) {
      if (!Refuse(path, failure)) return false;
      if (step == SequenceInput::Step::Failed) return true;
      continue;
    }
    const AfterRecord after = MapRecord(path, record);
    if (after == AfterRecord::kStop) return false;
    if (after == AfterRecord::kEndOfFile) return true;
  }
}

// Searches one record and writes, or draws, what the enzymes do to it.
AfterRecord MapRun::MapRecord(const std::string& path, const SequenceRecord& record) {
  bool circular = record.circular;
  if (options_.topology == MapOptions::Topology::Circular) circular = true;
  if (options_.topology == MapOptions::Topology::Linear) circular = false;
  if (const std::string problem = RegionProblem(options_.filter, record.bases.size(), circular);
      !problem.empty()) {
    SequenceFailure region;
    region.problem = VisibleText(record.name) + ": " + problem;
    return Refuse(path, region) ? AfterRecord::kNextRecord : AfterRecord::kStop;
  }
  if (options_.bed || options_.gff3 || options_.juicer) {
    SequenceFailure named;
    named.problem = trackNames_.Take(record.name, options_.bed    ? "BED"
                                                  : options_.gff3 ? "GFF3"
                                                                  : "Juicer's file");
    if (named) return Refuse(path, named) ? AfterRecord::kNextRecord : AfterRecord::kStop;
  }
  if (fragments_) {
    WriteHeaderOnce(fragments_->Header());
    fragments_->Write(record, circular);
    return out_.failed() ? AfterRecord::kEndOfFile : AfterRecord::kNextRecord;
  }
  // Every break as TSV goes out an enzyme at a time, and needs only the hits of the enzymes
  // written together: past `hitsHeld` hits, the search is made again for as many enzymes at a
  // time as `hitsHeld` holds.
  const bool allBreaks = (options_.tsv || options_.summary) && !needBreaks_;
  // The text report holds every break of a record: past `hitsHeld` hits it is left out.
  const bool report =
      !options_.tsv && !options_.svg && !options_.bed && !options_.gff3 && !options_.summary;
  const std::size_t ambiguousBases =
      search_.Find(record.bases, circular, cap_, hits_, withHits_,
                   allBreaks || report ? options_.hitsHeld : SIZE_MAX);
  if (report && HitsLeftOut(hits_, withHits_)) {
    if (!Flushed()) return AfterRecord::kStop;
    TellReportLeftOut(io_, path, record, hits_, withHits_, options_.hitsHeld);
    status_ = std::max(status_, 1);
    return AfterRecord::kNextRecord;
  }
  if (allBreaks && HitsLeftOut(hits_, withHits_)) return WriteInGroups(record, circular);
  results_.FillFromHits(hits_, withHits_, record.bases, circular, needBreaks_);
  if (options_.svg) return DrawRecord(path, record);
  WriteRecord(record, ambiguousBases);
  return out_.failed() ? AfterRecord::kEndOfFile : AfterRecord::kNextRecord;
}

// The TSV of every break, or the summary, of a record whose hits are more than are held: its
// enzymes a group at a time, and each digest of the summary alone.
AfterRecord MapRun::WriteInGroups(const SequenceRecord& record, bool circular) {
  const bool summary = options_.summary;
  WriteHeaderOnce(summary ? kSummaryHeader : kBreaksHeader);
  const GroupWriter write{[&](std::uint32_t first, std::uint32_t end) {
                            if (summary) {
                              summary_.WriteEnzymes(out_, record, results_, {}, false, first, end);
                            } else {
                              breaksTsv_.Write(out_, record, results_, {}, first, end);
                            }
                          },
                          summary};
  WriteBreaksInGroups(out_, record, circular, cap_, options_.hitsHeld, enzymes_, search_, hits_,
                      withHits_, results_, write);
  for (std::size_t k = 0; summary && k < digests_.size() && !out_.failed(); ++k) {
    SummarizeDigestAlone(out_, record, circular, cap_, enzymes_, search_, hits_, withHits_,
                         results_, summary_, digests_[k]);
  }
  return out_.failed() ? AfterRecord::kEndOfFile : AfterRecord::kNextRecord;
}

// Adds the record's map, or with --digest its gel, to the picture; kStop past the most
// pictures one document draws (told, and OUT left as it was).
AfterRecord MapRun::DrawRecord(const std::string& path, const SequenceRecord& record) {
  featuresLeft_ -= record.features.size();
  if (record.featuresPassed > 0) TellFeaturesPassed(io_, path, record);
  const bool added = pictures_.Add(
      digests_.empty() ? DrawMap(MapDrawingOf(record, enzymes_, results_, options_.filter))
                       : DrawGel(GelDrawingOf(record, enzymes_, results_, digests_)));
  if (added) return AfterRecord::kNextRecord;
  ReportProblem(io_, path + ": more than " + std::to_string(SvgDocument::kMostPictures) +
                         " sequences: --format svg draws at most " +
                         std::to_string(SvgDocument::kMostPictures) +
                         " in one picture; nothing written");
  if (options_.output) target_.Abandon();
  return AfterRecord::kStop;
}

// The record's text report, or its TSV lines: of its fragments, or of its breaks.
void MapRun::WriteRecord(const SequenceRecord& record, std::size_t ambiguousBases) {
  if (options_.summary) {
    WriteHeaderOnce(kSummaryHeader);
    summary_.Write(out_, record, results_, options_.filter, needBreaks_, digests_);
    return;
  }
  if (options_.bed) {
    sitesBed_.Write(out_, record, results_, options_.filter);
    return;
  }
  if (options_.gff3) {
    WriteHeaderOnce(kGff3Header);
    sitesGff3_.Write(out_, record, results_, options_.filter);
    return;
  }
  if (!options_.tsv) {
    report_.Write(out_, record, ambiguousBases, results_);
    return;
  }
  WriteHeaderOnce(kBreaksHeader);
  breaksTsv_.Write(out_, record, results_, options_.filter);
}

}  // namespace

int RunMap(const CommandIo& io, const MapOptions& options) {
  EnzymeChoice choice = options.enzymes;
  if (!AskForEnzymes(io, options, choice)) return 2;
  MapEnzymes enzymes;
  const int read = ReadMapEnzymes(io, choice, enzymes);
  if (read == 2) return 2;
  std::vector<std::vector<std::size_t>> digests(options.digests.size());
  const std::size_t firstOfDigests = choice.asked.size() - DigestNameCount(options);
  if (!FindEveryDigest(io, options, enzymes, firstOfDigests, digests)) return 2;
  FragmentWindow window;
  if (!FindFragmentWindow(io, options, enzymes, digests, window)) return 2;
  const SiteSearch search(enzymes.sites);
  const std::size_t cap = HitsKeptOfASite(options, enzymes, !digests.empty());
  OutputTarget target(io);
  if (options.output && !PrepareOutputFile(io, options, target)) return 2;
  MapRun run(io, options, enzymes, search, digests, window, cap, target, read);
  return run.Run();
}

namespace {

enum MapOption {
  kCuts = 1000,
  kWithin,
  kCutting,
  kEnds,
  kFragments,
  kDigest,
  kLength,
  kFlankedBy,
  kPicture,
  kOrder,
  kFormat,
  kCircular,
  kLinear,
  kRebase,
  kEnzymes,
  kSummary,
  kCommercial,
  kSupplier,
  kReference,
  kOutput = 'o'
};
constexpr CommandOption kMapOptions[] = {
    {"cuts", 0, "N|MIN-MAX", kCuts,
     "only the enzymes that cut N times (1: once, 0: not),\n"
     "or MIN to MAX times"},
    {"within", 0, "A-B", kWithin,
     "only the enzymes all of whose cuts lie within bases\n"
     "A to B (A > B: round the origin of a circular one)"},
    {"cutting", 0, "A-B", kCutting,
     "only the enzymes that cut at least once within bases\n"
     "A to B (as --within reads A-B; with it, both apply)"},
    {"ends", 0, "KIND", kEnds,
     "only the enzymes that leave KIND ends: blunt, 5', 3'\n"
     "or sticky (5' or 3'); kept when one of several cut\n"
     "pairs leaves KIND, never when its cut is not known"},
    {"fragments", 0, "", kFragments, "each enzyme's fragment lengths too, longest first"},
    {"digest", 0, "A,B,...", kDigest,
     "the fragments of these enzymes together; given again,\n"
     "another digest (a lane of --format svg's gel); first\n"
     "in the text, and alone with REBASE's file as ENZYMES\n"
     "unless another option asks for the sites"},
    {"length", 0, "MIN-MAX", kLength, "only the fragments of MIN to MAX bases (tsv, bed)"},
    {"flanked-by", 0, "A,B", kFlankedBy,
     "only the digest's fragments with one end cut by A\n"
     "and the other by B (tsv, bed)"},
    {"summary", 0, "", kSummary,
     "a TSV line per sequence and enzyme: sites, breaks,\n"
     "fragments, the shortest and longest (0 sites too);\n"
     "and a line per --digest"},
    {"picture", 0, "", kPicture,
     "a text map: a ruler and a line of cuts per enzyme;\n"
     "with --within, the region's bases on both strands\n"
     "with each cut marked (\\ top strand, / bottom)"},
    {"order", 0, "HOW", kOrder,
     "position: the text report's enzymes by their first\n"
     "cut (ties, then those without a cut, in the order of\n"
     "ENZYMES); catalogue: in the order of ENZYMES (the\n"
     "default)"},
    {"format", 0, "FORMAT", kFormat,
     "tsv: tab-separated lines for scripts, one per break,\n"
     "or with --fragments or --digest one per fragment;\n"
     "bed: each site as BED6 (0-based), sorted by start,\n"
     "or with --digest its fragments (HiC-Pro's layout);\n"
     "gff3: each site and its cuts as GFF3 (1-based);\n"
     "juicer: Juicer's restriction-site file of --digest;\n"
     "svg: a picture of each sequence (a circle or a line\n"
     "with its cuts, enzymes cutting at the same places one\n"
     "label, and its features), with --digest a gel"},
    {"output", 'o', "OUT", kOutput, "write OUT, replaced once every record is mapped"},
    {"circular", 0, "", kCircular, "read every sequence as circular"},
    {"linear", 0, "", kLinear, "read every sequence as linear"},
    {"enzymes", 0, "A,B,...", kEnzymes,
     "only these of ENZYMES, found as import --names finds\n"
     "them (EcoRI finds EcoRI-HF, Hind3 HindIII, case aside);\n"
     "@FILE: the names of a list, one a line, # comments"},
    {"rebase", 0, "FILE", kRebase,
     "a catalogue's or a names list's enzymes with the\n"
     "sites and cuts that REBASE's FILE gives them"},
    {"commercial", 0, "", kCommercial, "only the enzymes some supplier sells (REBASE's)"},
    {"supplier", 0, "LETTERS", kSupplier, "only those one of these suppliers sells"},
    {"reference", 0, "FILE", kReference,
     "EMBOSS's reference file (supplier letters, methylation)\n"
     "when the pattern file's name does not lead to it\n"
     "(compressed, on standard input, through a link)"},
    kHelpOption};
constexpr CommandHelp kMapHelp = {
    "Usage: enzcat map [OPTION]... ENZYMES SEQUENCE...\n"
    "\n"
    "Finds where ENZYMES cut each sequence, on both strands: FASTA, FASTQ, GenBank,\n"
    "EMBL or plain bases, compressed too (gzip, bzip2, xz, zstd); - is standard\n"
    "input. A sequence is circular when its LOCUS or ID line says so. Positions are\n"
    "1-based; a cut is the base to its left (\"cuts after base N\"), on the top strand\n"
    "unless said otherwise.\n"
    "Shows, for each sequence, every enzyme with a site: its site, the ends it\n"
    "leaves (blunt, 5' or 3' and the overhang), its number of cuts and where it cuts;\n"
    "then the enzymes that cut once, those without a site (their cut known or not),\n"
    "the sites of those whose cut is not known, and the enzymes whose ends ligate\n"
    "(Compatible ends); with --within or --cutting, these lines speak of the region\n"
    "(\"Cut once within A-B\"), those without a site of the whole sequence.\n"
    "\n"
    "ENZYMES is a catalogue, read as enzsplit reads it, or REBASE's file (withrefm,\n"
    "or EMBOSS's embossre.enz with the files beside it), told by its content and\n"
    "compressed too; with --rebase, a catalogue or a names list. Every input of\n"
    "another kind is refused in one line naming what it is and where it belongs. A\n"
    "catalogue line's slash cuts the strand its site is read on, the other strand at\n"
    "the mirror place; REBASE's cuts outside the site, and both pairs of an enzyme\n"
    "that cuts on both sides, are used as REBASE gives them. A site found on both\n"
    "strands at one place makes one break. A break with a cut past an end of a linear\n"
    "sequence is no cut. Up to 100,000 sites are mapped, and sites whose search\n"
    "needs up to 16,777,216 table entries (some 800 MiB).\n"
    "A catalogue line whose site is not read whole in columns 25-49, or whose name\n"
    "came before, is named and left out. A record is mapped only once read whole,\n"
    "a GenBank or EMBL one only when its bases agree with its own lengths and line\n"
    "numbers.\n"
    "\n",
    kMapOptions,
    "\n"
    "A cloning workflow, with REBASE's commercial enzymes: the unique cutters within\n"
    "a multiple cloning site (bases 396-455), their ends, then a double digest:\n"
    "  enzcat map --commercial --cuts 1 --within 396-455 withrefm.906 vector.gb\n"
    "  enzcat map --digest EcoRI,HindIII --format tsv withrefm.906 vector.gb\n"
    "The unique cutters of the example plasmid, with the sample catalogue:\n"
    "  enzcat map --cuts 1 " ENZSPLIT_EXAMPLES
    "/enzymes.enz \\\n"
    "    " ENZSPLIT_EXAMPLES
    "/pexample.gb\n"
    "\n"
    "Exit status: 0 mapped, 1 mapped but entries were left out or differ from\n"
    "REBASE (named), 2 a file or a record cannot be read or mapped (a protein, no\n"
    "bases, past 4,294,967,295 bases, a region past its end), a --digest or\n"
    "--enzymes name is not among ENZYMES, a digest's cut is not known or it names\n"
    "an enzyme twice, or the command line is wrong.\n"};

// A whole number of at most nine digits.
bool WholeNumber(std::string_view digits, std::size_t& value) {
  if (digits.empty() || digits.size() > 9) return false;
  value = 0;
  for (char digit : digits) {
    if (digit < '0' || digit > '9') return false;
    value = value * 10 + static_cast<std::size_t>(digit - '0');
  }
  return true;
}

// "N" or "MIN-MAX", each a whole number; nothing when the text is neither.
std::optional<std::pair<std::size_t, std::size_t>> CutsRange(std::string_view text) {
  const std::size_t dash = text.find('-');
  std::size_t low = 0, high = 0;
  if (dash == std::string::npos) {
    if (!WholeNumber(text, low)) return std::nullopt;
    return std::pair{low, low};
  }
  if (!WholeNumber(text.substr(0, dash), low) || !WholeNumber(text.substr(dash + 1), high) ||
      high < low) {
    return std::nullopt;
  }
  return std::pair{low, high};
}

// "A-B", two base numbers from 1; A may be larger than B (a region round the origin).
std::optional<std::pair<std::size_t, std::size_t>> Region(std::string_view text) {
  const std::size_t dash = text.find('-');
  std::size_t first = 0, last = 0;
  if (dash == std::string::npos || !WholeNumber(text.substr(0, dash), first) ||
      !WholeNumber(text.substr(dash + 1), last) || first == 0 || last == 0) {
    return std::nullopt;
  }
  return std::pair{first, last};
}

// "blunt", "5'", "3'" or "sticky"; nothing for any other text.
std::optional<ShowFilter::Ends> EndsKind(std::string_view text) {
  if (text == "blunt") return ShowFilter::Ends::Blunt;
  if (text == "5'") return ShowFilter::Ends::FivePrime;
  if (text == "3'") return ShowFilter::Ends::ThreePrime;
  if (text == "sticky") return ShowFilter::Ends::Sticky;
  return std::nullopt;
}

// What an option leaves the command to do: nothing when it is taken, else the command ends with
// this exit status (--help's, or a usage error's).
using OptionEnd = std::optional<int>;

// A region A-B of --within or --cutting (`option`), given once.
OptionEnd TakeRegion(const CommandIo& io, const std::string& option, const std::string& value,
                     std::optional<std::pair<std::size_t, std::size_t>>& region) {
  if (region) return UsageError(io, "map", option + " given twice");
  region = Region(value);
  if (!region) {
    return UsageError(io, "map",
                      option + " takes two base numbers A-B from 1, not '" + value + "'");
  }
  return std::nullopt;
}

// --cuts, --within, --cutting, --ends, --fragments, --picture, --order and --digest: what is
// shown of each enzyme, and how.
OptionEnd TakeShowOption(const CommandIo& io, int code, const std::string& value,
                         MapOptions& options) {
  switch (code) {
    case kCuts:
      if (options.filter.cuts) return UsageError(io, "map", "--cuts given twice");
      options.filter.cuts = CutsRange(value);
      if (!options.filter.cuts) {
        return UsageError(io, "map", "--cuts takes a number or MIN-MAX, not '" + value + "'");
      }
      break;
    case kWithin:
      return TakeRegion(io, "--within", value, options.filter.within);
    case kCutting:
      return TakeRegion(io, "--cutting", value, options.filter.cutting);
    case kEnds:
      if (options.filter.ends) return UsageError(io, "map", "--ends given twice");
      options.filter.ends = EndsKind(value);
      if (!options.filter.ends) {
        return UsageError(io, "map", "--ends takes blunt, 5', 3' or sticky, not '" + value + "'");
      }
      break;
    case kFragments:
      options.fragments = true;
      break;
    case kPicture:
      options.picture = true;
      break;
    case kLength:
      if (options.length) return UsageError(io, "map", "--length given twice");
      options.length = CutsRange(value);
      if (!options.length) {
        return UsageError(io, "map",
                          "--length takes MIN-MAX, fragment lengths in bases, not '" + value + "'");
      }
      break;
    case kFlankedBy:
      return TakeFlankedBy(io, value, options);
    case kSummary:
      options.summary = true;
      break;
    case kOrder:
      if (options.order) return UsageError(io, "map", "--order given twice");
      if (value != "position" && value != "catalogue") {
        return UsageError(io, "map", "--order takes position or catalogue, not '" + value + "'");
      }
      options.order = value == "position" ? ListOrder::Position : ListOrder::Catalogue;
      break;
    case kDigest: {
      std::vector<std::string>& names = options.digests.emplace_back();
      std::size_t start = 0;
      while (start <= value.size()) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        const std::string name = value.substr(start, comma - start);
        if (name.empty()) return UsageError(io, "map", "--digest takes names divided by commas");
        names.push_back(name);
        start = comma + 1;
      }
      break;
    }
  }
  return std::nullopt;
}

// --enzymes, --rebase, --commercial, --supplier and --reference: which enzymes, and where from.
OptionEnd TakeEnzymeOption(const CommandIo& io, int code, const std::string& value,
                           EnzymeChoice& enzymes) {
  switch (code) {
    case kEnzymes:
      if (!enzymes.names.empty()) return UsageError(io, "map", "--enzymes given twice");
      if (value.empty() || value == "@" ||
          (AskedListPath(value).empty() && (value.front() == ',' || value.back() == ',' ||
                                            value.find(",,") != std::string::npos))) {
        return UsageError(io, "map", "--enzymes takes names divided by commas, or @FILE");
      }
      enzymes.names = value;
      break;
    case kRebase:
      if (value.empty()) return UsageError(io, "map", "--rebase needs a file name");
      if (!enzymes.rebase.empty()) return UsageError(io, "map", "--rebase given twice");
      enzymes.rebase = value;
      break;
    case kCommercial:
      if (enzymes.commercialOnly) return UsageError(io, "map", "--commercial given twice");
      enzymes.commercialOnly = true;
      break;
    case kSupplier:
      if (value.empty()) return UsageError(io, "map", "--supplier needs supplier letters");
      if (!enzymes.suppliers.empty()) {
        return UsageError(io, "map", "--supplier given twice (give all letters at once)");
      }
      enzymes.suppliers = value;
      break;
    case kReference:
      if (value.empty()) return UsageError(io, "map", "--reference needs a file name");
      if (!enzymes.reference.empty()) return UsageError(io, "map", "--reference given twice");
      enzymes.reference = value;
      break;
  }
  return std::nullopt;
}

// --format, -o, --circular and --linear: what is written where, and how sequences are read.
OptionEnd TakeOutputOption(const CommandIo& io, int code, const std::string& value,
                           bool& formatGiven, MapOptions& options) {
  switch (code) {
    case kFormat:
      if (formatGiven) return UsageError(io, "map", "--format given twice");
      formatGiven = true;
      if (value != "tsv" && value != "text" && value != "svg" && value != "bed" &&
          value != "gff3" && value != "juicer") {
        return UsageError(
            io, "map", "--format takes text, tsv, bed, gff3, juicer or svg, not '" + value + "'");
      }
      options.tsv = value == "tsv";
      options.svg = value == "svg";
      options.bed = value == "bed";
      options.gff3 = value == "gff3";
      options.juicer = value == "juicer";
      break;
    case kOutput:
      if (value.empty()) return UsageError(io, "map", "-o needs a file name");
      if (options.output) return UsageError(io, "map", "-o given twice");
      options.output = value;
      break;
    case kCircular:
    case kLinear: {
      const auto topology =
          code == kCircular ? MapOptions::Topology::Circular : MapOptions::Topology::Linear;
      if (options.topology != MapOptions::Topology::AsTheFileSays) {
        return UsageError(io, "map", "--circular and --linear: one of them, once");
      }
      options.topology = topology;
      break;
    }
  }
  return std::nullopt;
}

// Every option of the command line into `options`, each at most once.
OptionEnd ReadMapOptions(const CommandIo& io, CommandOptions& parsed, MapOptions& options) {
  bool formatGiven = false;
  std::string value;
  while (const auto code = parsed.Next(value)) {
    OptionEnd end;
    switch (*code) {
      case kHelp:
        return Help(io, HelpText(kMapHelp));
      case kCuts:
      case kWithin:
      case kCutting:
      case kEnds:
      case kFragments:
      case kPicture:
      case kSummary:
      case kOrder:
      case kDigest:
      case kLength:
      case kFlankedBy:
        end = TakeShowOption(io, *code, value, options);
        break;
      case kEnzymes:
      case kRebase:
      case kCommercial:
      case kSupplier:
      case kReference:
        end = TakeEnzymeOption(io, *code, value, options.enzymes);
        break;
      case kFormat:
      case kOutput:
      case kCircular:
      case kLinear:
        end = TakeOutputOption(io, *code, value, formatGiven, options);
        break;
    }
    if (end) return end;
  }
  if (!parsed.problem().empty()) return UsageError(io, "map", parsed.problem());
  return std::nullopt;
}

// The operands, ENZYMES then each SEQUENCE, into `options`, and the options that do not go
// together, or with where the output goes, refused.
OptionEnd CheckMapOperands(const CommandIo& io, const std::vector<std::string>& files,
                           MapOptions& options) {
  if (files.size() < 2) {
    return UsageError(io, "map", "the enzymes' file and a sequence file are needed");
  }
  if ((options.tsv || options.svg || options.bed || options.gff3 || options.juicer) &&
      options.picture) {
    return UsageError(io, "map", "--picture goes with the text output");
  }
  if (options.summary &&
      (options.tsv || options.svg || options.bed || options.gff3 || options.juicer ||
       options.picture || options.fragments || options.order)) {
    return UsageError(
        io, "map", "--summary writes its own TSV: no --format, --picture, --order or --fragments");
  }
  if (options.gff3 && (options.fragments || !options.digests.empty())) {
    return UsageError(io, "map",
                      "--format gff3 writes the sites; --fragments and --digest go with text, "
                      "tsv, bed or svg");
  }
  if ((options.tsv || options.svg || options.bed || options.gff3 || options.juicer) &&
      options.order) {
    return UsageError(io, "map", "--order goes with the text output");
  }
  if (options.svg && options.fragments) {
    return UsageError(io, "map",
                      "--fragments goes with text or tsv (--format svg draws --digest's as a gel)");
  }
  if (const OptionEnd end = RefuseFragmentOptions(io, options)) return end;
  options.enzymes.path = files[0];
  const std::vector<std::string> enzymeInputs = EnzymeInputs(options.enzymes);
  std::vector<std::string_view> inputs(files.begin() + 1, files.end());
  inputs.insert(inputs.end(), enzymeInputs.begin(), enzymeInputs.end());
  if (StandardInputTwice(inputs))
    return UsageError(io, "map", "standard input (-) can be read only once");
  options.sequences.assign(files.begin() + 1, files.end());
  if (!options.output || *options.output == "-" || *options.output == "/dev/stdout") {
    if (const int status = RefuseClosedOutput(io)) return status;
    if (const int status = RefuseOutputOntoAnInput(io, inputs)) return status;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> ReadMapCommandLine(const CommandIo& io,
                                      const std::vector<std::string>& arguments,
                                      MapOptions& options) {
  CommandOptions parsed("map", arguments, kMapOptions);
  if (const OptionEnd end = ReadMapOptions(io, parsed, options)) return end;
  return CheckMapOperands(io, parsed.Operands(), options);
}

int MapCommand(const CommandIo& io, const std::vector<std::string>& arguments) {
  MapOptions options;
  if (const OptionEnd end = ReadMapCommandLine(io, arguments, options)) return *end;
  return RunMap(io, options);
}

}  // namespace enzsplit::enzcat
