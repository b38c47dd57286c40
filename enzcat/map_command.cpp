#include "enzcat/map_command.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "enzcat/catalogue_file.h"
#include "enzcat/command_line.h"
#include "enzcat/line_findings.h"
#include "enzcat/name_lookup.h"
#include "sequence/sequence_file.h"
#include "sitesearch/cuts.h"
#include "sitesearch/site_search.h"
#include "text/visible_text.h"
#include "text/wrapped.h"

namespace enzsplit::enzcat {
namespace {

constexpr std::size_t kColumns = 80;

std::string Number(std::size_t value) {
  return std::to_string(value);
}

// Whether an enzyme is shown: with --cuts, when it cuts that many times (an enzyme whose hits
// passed the cap cuts more); else when it has a site. `count` is NumberOfCuts of its hits.
bool Shown(const MapOptions& options, const EnzymeHits& found, std::size_t count) {
  if (!options.cuts) return !found.hits.empty();
  return !found.more && count >= options.cuts->first && count <= options.cuts->second;
}

// Reads the catalogue's enzymes as enzsplit and check read its lines. A line whose site is not
// read whole (a blank or a note inside it, small letters, a letter of no code here, a site past
// column 49), or whose name came before, is told in check's words and left out; a site that
// looks typed in IUPAC's code is told and mapped as this catalogue's code reads it. False when
// the file cannot be read (told).
bool ReadEnzymes(const CommandIo& io, const std::string& path, std::vector<EnzymeSite>& enzymes,
                 bool& told) {
  CtrlZStop ctrlZ;
  std::unordered_map<std::string, long> firstLines;
  std::vector<Finding> findings;
  const auto visit = [&](const LineReader& reader, std::string_view line) {
    const long number = reader.lineNumber();
    const std::string name = VisibleText(NameOf(line));
    const std::string where = path + ":" + std::to_string(number) + ": " +
                              (name.empty() ? std::string("the line") : name);
    const auto leaveOut = [&](const std::string& reason) {
      TellOnStandardError(io, where + " left out: " + reason);
      told = true;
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
    enzymes.push_back(std::move(*read.site));
  };
  if (const InputFailure failure = ReadCatalogue(io.files, path, visit, ctrlZ)) {
    ReportInputFailure(io, path, failure);
    return false;
  }
  if (enzymes.empty()) {
    ReportProblem(io, path + ": no enzyme to map");
    return false;
  }
  return true;
}

// The enzymes --digest names, as indices into `enzymes`; false when a name is not there (told,
// with the names closest to it).
bool FindDigestEnzymes(const CommandIo& io, const MapOptions& options,
                       const std::vector<EnzymeSite>& enzymes, std::vector<std::size_t>& chosen) {
  NameLookup lookup(options.digest);
  for (const EnzymeSite& enzyme : enzymes) {
    RebaseRecord record;
    record.name = enzyme.name;
    record.nameLine = static_cast<long>(&enzyme - enzymes.data());
    lookup.Offer(record);
  }
  bool found = true;
  for (std::size_t k = 0; k < options.digest.size(); ++k) {
    const NameMatch match = lookup.Result(k);
    if (!match.found) {
      ReportProblem(io, "--digest: " + options.digest[k] + " is not in " + options.catalogue +
                            DidYouMean(match.suggestions));
      found = false;
      continue;
    }
    chosen.push_back(static_cast<std::size_t>(match.record.nameLine));
  }
  return found;
}

// The hits of each enzyme of the catalogue after a search: an enzyme of a site searched for an
// enzyme before it has that one's hits, held once.
class FoundHits {
 public:
  FoundHits(const SiteSearch& search, const std::vector<EnzymeHits>& hits)
      : search_(search), hits_(hits) {}
  const EnzymeHits& operator[](std::size_t index) const { return search_.HitsOf(hits_, index); }

 private:
  const SiteSearch& search_;
  const std::vector<EnzymeHits>& hits_;
};

// The text a person reads, for one sequence.
class TextReport {
 public:
  // `shownNames`: each enzyme's name as it may go to a terminal, made once for every sequence.
  TextReport(const MapOptions& options, const std::vector<EnzymeSite>& enzymes,
             const std::vector<std::string>& shownNames)
      : options_(options), enzymes_(enzymes), shownNames_(shownNames) {
    for (const EnzymeSite& enzyme : enzymes) siteWidth_ = std::max(siteWidth_, enzyme.shown.size());
  }

  void Write(OutputStream& out, const SequenceRecord& record, bool circular, std::size_t others,
             const FoundHits& hits, const std::vector<std::size_t>& digest) {
    const std::size_t size = record.bases.size();
    out.Write(
        VisibleText(record.name) + ": " + Number(size) + " bp, " +
        (circular ? "circular" : "linear") + ", " +
        (others == 1 ? std::string("1 ambiguous base") : Number(others) + " ambiguous bases") +
        "\n");
    std::vector<std::string> once, none;
    for (std::size_t index = 0; index < enzymes_.size(); ++index) {
      const EnzymeSite& enzyme = enzymes_[index];
      const EnzymeHits& found = hits[index];
      const std::size_t count = NumberOfCuts(enzyme, found.hits, size, circular);
      if (!found.more && count == 0) none.push_back(shownNames_[index]);
      if (!found.more && count == 1) once.push_back(shownNames_[index]);
      if (!Shown(options_, found, count)) continue;
      WriteEnzyme(out, index, found.hits, count, size, circular);
    }
    WriteList(out, "Cut once", once);
    WriteList(out, "No cut", none);
    if (!digest.empty()) WriteDigest(out, digest, hits, size, circular);
    if (options_.picture) WritePicture(out, hits, size, circular);
    out.Write("\n");
  }

 private:
  void WriteEnzyme(OutputStream& out, std::size_t index, const std::vector<SiteHit>& hits,
                   std::size_t count, std::size_t size, bool circular) {
    const EnzymeSite& enzyme = enzymes_[index];
    std::string line = shownNames_[index];
    line.resize(std::max<std::size_t>(line.size(), 24), ' ');
    std::string shown = enzyme.shown;
    shown.resize(siteWidth_, ' ');
    std::string countText = Number(count);
    countText.insert(0, countText.size() < 5 ? 5 - countText.size() : 0, ' ');
    line += " " + shown + " " + countText + "  ";
    const std::size_t indent = line.size();
    std::vector<std::string> positions;
    if (enzyme.cut) {
      for (std::size_t cut : DistinctCuts(enzyme, hits, size, circular))
        positions.push_back(Number(cut));
    } else if (!hits.empty()) {
      positions.push_back("sites");
      for (const SiteHit& hit : hits) positions.push_back(Number(hit.start + 1));
    }
    WriteWrapped(out, line, indent, positions);
    if (options_.fragments) {
      std::vector<std::size_t> lengths;
      const std::vector<std::size_t> cuts = DistinctCuts(enzyme, hits, size, circular);
      for (const Fragment& piece : FragmentsOf(cuts, size, circular))
        lengths.push_back(piece.length);
      std::sort(lengths.rbegin(), lengths.rend());
      std::vector<std::string> words;
      for (std::size_t length : lengths) words.push_back(Number(length));
      WriteWrapped(out, std::string(indent - 11, ' ') + "fragments  ", indent, words);
    }
  }

  // `start`, then the words separated by blanks, the lines broken within 80 columns and indented
  // to `indent`.
  static void WriteWrapped(OutputStream& out, std::string line, std::size_t indent,
                           const std::vector<std::string>& words) {
    bool first = true;
    for (const std::string& word : words) {
      if (!first && line.size() + 1 + word.size() > kColumns) {
        out.Write(line + "\n");
        line = std::string(indent, ' ');
        first = true;
      }
      line += (first ? "" : " ") + word;
      first = false;
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out.Write(line + "\n");
  }

  static void WriteList(OutputStream& out, std::string_view title,
                        const std::vector<std::string>& names) {
    std::string text = std::string(title) + " (" + Number(names.size()) + "):";
    for (std::size_t k = 0; k < names.size(); ++k) text += (k == 0 ? " " : ", ") + names[k];
    if (names.empty()) text += " none";
    out.Write(Wrapped(text, kColumns, 2));
  }

  void WriteDigest(OutputStream& out, const std::vector<std::size_t>& digest, const FoundHits& hits,
                   std::size_t size, bool circular) {
    // Every cut of the chosen enzymes, with the enzymes that make it.
    std::vector<std::pair<std::size_t, std::string>> cuts;
    std::string names;
    for (std::size_t index : digest) {
      const EnzymeSite& enzyme = enzymes_[index];
      names += (names.empty() ? "" : ", ") + shownNames_[index];
      for (std::size_t cut : DistinctCuts(enzyme, hits[index].hits, size, circular)) {
        cuts.emplace_back(cut, shownNames_[index]);
      }
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::size_t> positions;
    std::vector<std::string> makers;
    for (const auto& [cut, name] : cuts) {
      if (!positions.empty() && positions.back() == cut) {
        makers.back() += "+" + name;
        continue;
      }
      positions.push_back(cut);
      makers.push_back(name);
    }
    std::vector<Fragment> pieces = FragmentsOf(positions, size, circular);
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Fragment& a, const Fragment& b) { return a.length > b.length; });
    out.Write(Wrapped(
        "Digest with " + names + ": " +
            (pieces.size() == 1 ? std::string("1 fragment") : Number(pieces.size()) + " fragments"),
        kColumns, 2));
    const auto end = [&](std::optional<std::size_t> cut, std::string_view sequenceEnd) {
      return cut ? makers[*cut] : std::string(sequenceEnd);
    };
    for (const Fragment& piece : pieces) {
      char row[64];
      std::snprintf(row, sizeof row, "%10zu bp  bases %zu-%zu, ", piece.length, piece.first,
                    piece.last);
      const std::string ends =
          positions.empty() ? std::string("uncut")
          : circular && positions.size() == 1
              ? "opened at both ends by " + makers[0]
              : end(piece.leftCut, "start") + " to " + end(piece.rightCut, "end");
      out.Write(Wrapped(std::string(row) + ends, kColumns, 12));
    }
  }

  void WritePicture(OutputStream& out, const FoundHits& hits, std::size_t size, bool circular) {
    // 14 columns of name, then the sequence on 66 columns: a mark where an enzyme cuts.
    constexpr std::size_t kNameWidth = 14, kWidth = 66;
    const auto column = [&](std::size_t position) {
      return size <= 1 ? 0 : (position - 1) * (kWidth - 1) / (size - 1);
    };
    std::string ruler(kWidth, '-');
    for (std::size_t k = 0; k <= 10; ++k) ruler[std::min(kWidth - 1, k * (kWidth - 1) / 10)] = '+';
    std::string numbers = "1";
    const std::string last = Number(size);
    numbers.resize(kWidth - last.size(), ' ');
    numbers += last;
    out.Write(std::string(kNameWidth, ' ') + numbers + "\n");
    out.Write(std::string(kNameWidth, ' ') + ruler + (circular ? " (circular)\n" : "\n"));
    for (std::size_t index = 0; index < enzymes_.size(); ++index) {
      const EnzymeSite& enzyme = enzymes_[index];
      const std::size_t count = NumberOfCuts(enzyme, hits[index].hits, size, circular);
      if (!Shown(options_, hits[index], count)) continue;
      std::string line(kWidth, ' ');
      if (enzyme.cut) {
        for (std::size_t cut : DistinctCuts(enzyme, hits[index].hits, size, circular)) {
          line[column(cut)] = '|';
        }
      } else {
        for (const SiteHit& hit : hits[index].hits) line[column(hit.start + 1)] = '*';
      }
      std::string name = shownNames_[index].substr(0, kNameWidth - 1);
      name.resize(kNameWidth, ' ');
      line.erase(line.find_last_not_of(' ') + 1);
      out.Write(name + line + "\n");
    }
  }

  const MapOptions& options_;
  const std::vector<EnzymeSite>& enzymes_;
  const std::vector<std::string>& shownNames_;
  std::size_t siteWidth_ = 4;
};

// A sequence name in a TSV line is cut to this many bytes.
constexpr std::size_t kLongestTsvName = 512;

// One line a hit, for scripts: sequence, enzyme, site_start, strand, cut. Genomes give millions
// of lines: each is put together in a fixed buffer, without a format string.
void WriteTsv(OutputStream& out, const SequenceRecord& record, bool circular,
              const std::vector<EnzymeSite>& enzymes, const std::vector<std::string>& shownNames,
              const FoundHits& hits, const MapOptions& options) {
  const std::size_t size = record.bases.size();
  char line[1024];
  // A control character of either name made visible, so that it can neither split a column nor
  // drive a terminal; the sequence's name once for all its lines.
  std::string shownRecord;
  for (std::size_t index = 0; index < enzymes.size(); ++index) {
    const EnzymeSite& enzyme = enzymes[index];
    const EnzymeHits& found = hits[index];
    if (found.hits.empty()) continue;
    if (options.cuts && !Shown(options, found, NumberOfCuts(enzyme, found.hits, size, circular))) {
      continue;
    }
    // "sequence<TAB>enzyme<TAB>", the same for every hit of the enzyme.
    if (shownRecord.empty())
      shownRecord = VisibleText(record.name).substr(0, kLongestTsvName) + '\t';
    const std::string start = shownRecord + shownNames[index] + '\t';
    std::memcpy(line, start.data(), start.size());
    const std::size_t prefix = start.size();
    char* const end = line + sizeof line;
    for (const SiteHit& hit : found.hits) {
      char* at = std::to_chars(line + prefix, end, hit.start + 1).ptr;
      *at++ = '\t';
      *at++ = hit.bottom ? '-' : '+';
      *at++ = '\t';
      if (const std::optional<std::size_t> cut = CutOf(enzyme, hit, size, circular)) {
        at = std::to_chars(at, end, *cut).ptr;
      } else {
        *at++ = '-';
      }
      *at++ = '\n';
      out.Write(std::string_view(line, static_cast<std::size_t>(at - line)));
    }
  }
}

}  // namespace

int RunMap(const CommandIo& io, const MapOptions& options) {
  std::vector<EnzymeSite> enzymes;
  bool leftOut = false;
  if (!ReadEnzymes(io, options.catalogue, enzymes, leftOut)) return 2;
  std::vector<std::size_t> digest;
  if (!options.digest.empty() && !FindDigestEnzymes(io, options, enzymes, digest)) return 2;
  const SiteSearch search(enzymes);
  // With --cuts MIN-MAX, an enzyme is known to cut more than MAX times once it has more than
  // twice MAX + 1 hits (two hits make one cut at most), and four besides for cuts at the ends of
  // a linear sequence: no more hits are kept. The lists of enzymes that cut once or never need
  // MAX of 1 at least.
  std::size_t cap = std::numeric_limits<std::size_t>::max();
  if (options.cuts && options.digest.empty() && !options.fragments) {
    cap = 2 * (std::max<std::size_t>(options.cuts->second, 1) + 1) + 4;
  }
  std::vector<std::string> shownNames;
  for (const EnzymeSite& enzyme : enzymes) shownNames.push_back(VisibleText(enzyme.name));
  OutputStream out(io.files, io.out);
  TextReport report(options, enzymes, shownNames);
  std::vector<EnzymeHits> hits;
  int status = leftOut ? 1 : 0;
  // The TSV header goes out with the first sequence read whole: a run that reads none writes
  // nothing on standard output.
  bool headerWritten = false;
  // A file or record that cannot be mapped: told after whatever standard output holds so far,
  // which goes out first. False when standard output cannot take it (told).
  const auto refuse = [&](const std::string& path, const SequenceFailure& failure) {
    if (const int error = out.Finish()) {
      ReportOutputFailure(io, error);
      return false;
    }
    if (failure.errorNumber != 0) {
      ReportSystemError(io, path, failure.errorNumber);
    } else {
      ReportProblem(io, path + ": " + failure.problem);
    }
    status = 2;
    return true;
  };
  const std::size_t bound = BaseBoundOfThisMachine();
  for (const std::string& path : options.sequences) {
    // Once the reader of standard output has gone (`| head`), the rest is neither read nor
    // searched.
    if (out.failed()) break;
    SequenceInput input(io.files, path, bound);
    SequenceFailure failure;
    if (!input.Open(failure)) {
      if (!refuse(path, failure)) return 2;
      continue;
    }
    SequenceRecord record;
    for (;;) {
      const SequenceInput::Step step = input.Next(record, failure);
      if (step == SequenceInput::Step::End) break;
      if (step != SequenceInput::Step::Record) {
        if (!refuse(path, failure)) return 2;
        if (step == SequenceInput::Step::Failed) break;
        continue;
      }
      bool circular = record.circular;
      if (options.topology == MapOptions::Topology::Circular) circular = true;
      if (options.topology == MapOptions::Topology::Linear) circular = false;
      const std::size_t others = search.Find(record.bases, circular, cap, hits);
      const FoundHits found(search, hits);
      if (options.tsv) {
        if (!headerWritten) out.Write("sequence\tenzyme\tsite_start\tstrand\tcut\n");
        headerWritten = true;
        WriteTsv(out, record, circular, enzymes, shownNames, found, options);
      } else {
        report.Write(out, record, circular, others, found, digest);
      }
      if (out.failed()) break;
    }
  }
  if (const int error = out.Finish()) {
    ReportOutputFailure(io, error);
    return 2;
  }
  return status;
}

namespace {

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
    "FASTQ, GenBank, EMBL or plain bases, gzip- or bzip2-compressed too (- is\n"
    "standard input). A sequence is circular when its LOCUS or ID line says so.\n"
    "Positions are 1-based; a cut is the base to its left on the top strand (\"cuts\n"
    "after base N\").\n"
    "Shows, for each sequence, every enzyme with a site: its number of cuts and where\n"
    "it cuts; then the enzymes that cut once and those that do not cut.\n"
    "\n"
    "CATALOGUE is read as enzsplit reads it: a line whose site is not read whole in\n"
    "columns 25-49 (a blank or note inside, small letters) or whose name came before\n"
    "is named and left out. A record is mapped only once read whole: a file cut short\n"
    "or a broken record gives none of its rows. Digits and blanks among the bases are\n"
    "left out; any other character that is no letter stops the file, named.\n"
    "\n",
    kMapOptions,
    "\n"
    "The unique cutters of the example plasmid, with the sample catalogue:\n"
    "  enzcat map --cuts 1 " ENZSPLIT_EXAMPLES
    "/enzymes.enz \\\n"
    "    " ENZSPLIT_EXAMPLES
    "/pexample.gb\n"
    "\n"
    "Exit status: 0 mapped, 1 mapped but catalogue lines were left out or named,\n"
    "2 a file or a record cannot be read or mapped (a protein, no bases, past\n"
    "4,294,967,295 bases), a --digest name is not in CATALOGUE, or the command line\n"
    "is wrong.\n"};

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

}  // namespace

int MapCommand(const CommandIo& io, const std::vector<std::string>& arguments) {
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
  if (const int status = RefuseOutputOntoAnInput(io, inputs)) return status;
  return RunMap(io, options);
}

}  // namespace enzsplit::enzcat
