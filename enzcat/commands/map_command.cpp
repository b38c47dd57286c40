#include "enzcat/commands/map_command.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

#include "enzcat/cli/command_line.h"
#include "enzcat/cli/operand_kind.h"
#include "enzcat/cli/output_target.h"
#include "enzcat/commands/map_fragments.h"
#include "enzcat/commands/map_pipeline.h"
#include "enzcat/commands/map_record.h"
#include "enzcat/pictures/map_svg.h"
#include "enzcat/pictures/svg_document.h"
#include "enzcat/sources/asked_enzymes.h"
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

// A record whose features are not all drawn, past the most one picture draws: how many are.
void TellFeaturesPassed(const CommandIo& io, const std::string& path,
                        const SequenceRecord& record) {
  ReportProblem(io, path + ": " + VisibleText(record.name) + ": " +
                        WithCommas(record.features.size() + record.featuresPassed) + " features, " +
                        WithCommas(record.features.size()) +
                        " of them drawn: one picture draws at most " + WithCommas(kMostFeatures));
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

// One run of map over every sequence file, once the enzymes are read and OUT is prepared. With
// more than one thread (but for the picture and GFF3), records are mapped by a
// MapPipeline's workers and their output written here in the order they were read.
class MapRun final : public UnitOutput {
 public:
  MapRun(const CommandIo& io, const MapOptions& options, const MapEnzymes& enzymes,
         const SiteSearch& search, const std::vector<std::vector<std::size_t>>& digests,
         const FragmentWindow& window, std::size_t cap, OutputTarget& target, int status)
      : io_(io),
        options_(options),
        enzymes_(enzymes),
        digests_(digests),
        target_(target),
        out_(io.files, options.output ? target.fd() : io.out),
        mapper_(options, enzymes, search, digests, cap),
        status_(status),
        drawsFeatures_(options.svg && digests.empty()) {
    const std::size_t threads = options.threads > 0 ? options.threads : CoresOfThisProcess();
    // The picture holds the whole run, GFF3 numbers the run's sites one after another, the
    // fragments stream each record's cuts and the BED of every site a window of a record's bases
    // at a time (a thread's record not copied, not held whole): these are made on one thread.
    const bool bedInWindows = options.bed && !options.summary && !options.filter.Any();
    if (threads > 1 && !options.svg && !options.gff3 && !bedInWindows &&
        !StreamsFragments(options)) {
      // Pieces give one search's hits only when no cap cuts a site's hits short.
      const std::size_t pieceBases =
          cap == std::numeric_limits<std::size_t>::max() ? options.pieceBases : 0;
      pipeline_ = std::make_unique<MapPipeline>(
          threads, pieceBases,
          [&] { return std::make_unique<RecordMapper>(options, enzymes, search, digests, cap); },
          *this);
    }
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
      if (out_.failed() || (pipeline_ && pipeline_->stopped())) break;
      if (!MapFile(path)) return 2;
    }
    if (pipeline_ && !pipeline_->Finish()) return 2;
    if (!pictures_.empty()) pictures_.Write(out_);
    return FinishOutput(io_, options_, target_, out_, status_);
  }

  void Begin(const MapUnit& unit) override {
    if (!unit.records.empty()) WriteHeaderOnce(mapper_.Header());
  }
  void Text(std::string_view text) override { out_.WriteWhole(text); }
  bool Note(const MapNote& note) override { return Told(note); }
  bool End(const MapUnit& unit) override {
    for (const MapNote& note : unit.notes) {
      if (!Told(note)) return false;
    }
    return true;
  }
  bool Failed() const override { return out_.failed(); }

 private:
  bool MapFile(const std::string& path);
  bool MapRecords(const std::string& path, SequenceInput& input, SequenceFailure& failure);
  AfterRecord MapRecord(const std::string& path, const SequenceRecord& record);
  AfterRecord DrawRecord(const std::string& path, const SequenceRecord& record);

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

  // A note told now, after the output so far; false when standard output cannot take that.
  bool Told(const MapNote& note) {
    if (!Flushed()) return false;
    if (note.errorNumber != 0) {
      ReportSystemError(io_, note.what, note.errorNumber);
    } else {
      ReportProblem(io_, note.what);
    }
    status_ = std::max(status_, note.status);
    return true;
  }

  // A note told after the records read before it: now with one thread, else in its turn. False
  // when the run ends there with status 2.
  bool Tell(MapNote note) {
    if (!pipeline_) return Told(note);
    return pipeline_->Tell(std::move(note)) || !pipeline_->ended();
  }

  // A file or record that cannot be mapped; false when the run ends there with status 2.
  bool Refuse(const std::string& path, const SequenceFailure& failure) {
    if (failure.errorNumber != 0) return Tell({path, failure.errorNumber});
    return Tell({path + ": " + failure.problem});
  }

  const CommandIo& io_;
  const MapOptions& options_;
  const MapEnzymes& enzymes_;
  const std::vector<std::vector<std::size_t>>& digests_;
  OutputTarget& target_;
  OutputStream out_;
  SvgDocument pictures_;
  RecordMapper mapper_;
  TrackNames trackNames_;  // BED's and GFF3's track names, each once in a run
  int status_;
  bool headerWritten_ = false;
  const std::size_t bound_ = BaseBoundOfThisMachine();
  // Only the map's picture draws features, kMostFeatures of them in all, as the document is held
  // whole: for every other output they are not even read.
  const bool drawsFeatures_;
  std::size_t featuresLeft_ = kMostFeatures;
  // The fragments' TSV or BED, Juicer's file: written as each record's cuts are worked out.
  std::unique_ptr<FragmentOutput> fragments_;
  std::unique_ptr<MapPipeline> pipeline_;  // last: its workers end before the rest goes
};

// Maps every record of one sequence file; false when the run ends there with status 2.
bool MapRun::MapFile(const std::string& path) {
  // Opened by the front door, and refused here when it is no sequence file, in the words
  // every command refuses an input in.
  OpenedInput opened = OpenInputFile(io_.files, path);
  SequenceFailure failure;
  if (const std::string refusal = opened ? KindRefusal(opened.format, Operand::Sequence) : "";
      !refusal.empty()) {
    return Tell({path + refusal});
  }
  SequenceInput input(io_.files, path, std::move(opened), bound_);
  if (!input.Open(failure)) return Refuse(path, failure);
  if (!MapRecords(path, input, failure)) return false;
  // A trimmer's reads of no bases: one line for all, the run as good as the reads mapped.
  if (const std::size_t empty = input.emptyReads();
      empty > 0 && !out_.failed() && !(pipeline_ && pipeline_->stopped())) {
    return Tell({path + ": " + Counted(static_cast<long>(empty), "empty read", "empty reads") +
                     " (no bases) passed over",
                 0, 0});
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

// Searches one record and writes, or draws, what the enzymes do to it; with threads, hands it
// to them.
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
  if (pipeline_) {
    if (pipeline_->Add(record, circular, path)) return AfterRecord::kNextRecord;
    return pipeline_->ended() ? AfterRecord::kStop : AfterRecord::kEndOfFile;
  }
  if (options_.svg) {
    mapper_.Search(record, circular);
    return DrawRecord(path, record);
  }
  if (!mapper_.Header().empty()) WriteHeaderOnce(mapper_.Header());
  if (const std::optional<MapNote> note = mapper_.Write(out_, record, circular, path);
      note && !Told(*note)) {
    return AfterRecord::kStop;
  }
  return out_.failed() ? AfterRecord::kEndOfFile : AfterRecord::kNextRecord;
}

// Adds the record's map, or with --digest its gel, to the picture; kStop past the most
// pictures one document draws (told, and OUT left as it was).
AfterRecord MapRun::DrawRecord(const std::string& path, const SequenceRecord& record) {
  featuresLeft_ -= record.features.size();
  if (record.featuresPassed > 0) TellFeaturesPassed(io_, path, record);
  const MapResults& results = mapper_.results();
  const bool added = pictures_.Add(
      digests_.empty() ? DrawMap(MapDrawingOf(record, enzymes_, results, options_.filter))
                       : DrawGel(GelDrawingOf(record, enzymes_, results, digests_)));
  if (added) return AfterRecord::kNextRecord;
  ReportProblem(io_, path + ": more than " + std::to_string(SvgDocument::kMostPictures) +
                         " sequences: --format svg draws at most " +
                         std::to_string(SvgDocument::kMostPictures) +
                         " in one picture; nothing written");
  if (options_.output) target_.Abandon();
  return AfterRecord::kStop;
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
  kOutput = 'o',
  kThreads = 'j'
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
    {"fragments", 0, "", kFragments,
     "each enzyme's fragment lengths too, longest first\n"
     "(text or tsv)"},
    {"digest", 0, "A,B,...", kDigest,
     "the fragments of these enzymes together; given again,\n"
     "another digest (a lane of --format svg's gel); first\n"
     "in the text, and alone with REBASE's file as ENZYMES\n"
     "unless another option asks for the sites"},
    {"length", 0, "MIN-MAX", kLength,
     "only the fragments of MIN to MAX bases, or of N\n"
     "(tsv, bed)"},
    {"flanked-by", 0, "A,B", kFlankedBy,
     "only the digest's fragments with one end cut by A\n"
     "and the other by B (tsv, bed)"},
    {"summary", 0, "", kSummary,
     "a TSV line per sequence and enzyme: sites, breaks,\n"
     "fragments, the shortest and longest (0 sites too);\n"
     "and a line per --digest (no --format, --picture,\n"
     "--order or --fragments)"},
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
     "text: the report (the default);\n"
     "tsv: tab-separated lines for scripts, one per break,\n"
     "or with --fragments or --digest one per fragment;\n"
     "bed: each site as BED6 (0-based), sorted by start,\n"
     "or with one --digest its fragments (HiC-Pro's layout);\n"
     "gff3: each site and its cuts as GFF3 (1-based);\n"
     "juicer: Juicer's restriction-site file of --digest;\n"
     "svg: a picture of each sequence (a circle or a line\n"
     "with its cuts, enzymes cutting at the same places one\n"
     "label, and its features), with --digest a gel"},
    {"output", 'o', "OUT", kOutput, "write OUT, replaced once every record is mapped"},
    {"threads", 'j', "N", kThreads,
     "map records on N threads (by default one a core this\n"
     "process may use); the output is the same"},
    {"circular", 0, "", kCircular, "read every sequence as circular"},
    {"linear", 0, "", kLinear, "read every sequence as linear"},
    {"enzymes", 0, "A,B,...", kEnzymes,
     "only these of ENZYMES, found as import --names finds\n"
     "them (EcoRI finds EcoRI-HF, Hind3 HindIII, case aside);\n"
     "@FILE: the names of a list, one a line, # comments\n"
     "(@-: standard input)"},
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

// The most --threads: more than a machine has cores gains nothing.
constexpr std::size_t kMostThreads = 1024;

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

// A --digest's names, divided by commas: another digest, a lane of the gel.
OptionEnd TakeDigest(const CommandIo& io, const std::string& value, MapOptions& options) {
  std::vector<std::string>& names = options.digests.emplace_back();
  std::size_t start = 0;
  while (start <= value.size()) {
    const std::size_t comma = std::min(value.find(',', start), value.size());
    const std::string name = value.substr(start, comma - start);
    if (name.empty()) return UsageError(io, "map", "--digest takes names divided by commas");
    names.push_back(name);
    start = comma + 1;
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
    case kDigest:
      return TakeDigest(io, value, options);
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
    case kThreads:
      if (options.threads != 0) return UsageError(io, "map", "--threads given twice");
      if (!WholeNumber(value, options.threads) || options.threads == 0 ||
          options.threads > kMostThreads) {
        options.threads = 0;
        return UsageError(io, "map",
                          "--threads takes a number from 1 to " + std::to_string(kMostThreads) +
                              ", not '" + value + "'");
      }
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
      case kThreads:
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
                      "--format gff3 writes the sites; --fragments goes with text or tsv, "
                      "--digest with text, tsv, bed, juicer or svg");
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
  // For tests: pieces of a few bases, so that small records are searched in pieces.
  if (const char* pieces = std::getenv("ENZCAT_PIECE_BASES");
      pieces != nullptr && !WholeNumber(pieces, options.pieceBases)) {
    options.pieceBases = kPieceBases;
  }
  if (const OptionEnd end = ReadMapCommandLine(io, arguments, options)) return *end;
  return RunMap(io, options);
}

}  // namespace enzsplit::enzcat
