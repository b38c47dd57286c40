// GenBank and EMBL, read as Biopython reads them: a record runs from its LOCUS or ID line to
// "//"; its bases are the lines after ORIGIN or SQ, numbers and blanks left out. Lines before
// the first record (the header of NCBI's release files) are passed over; after a record, only
// blank lines and the next record may follow. A record whose bases disagree with what it says
// of them (its first line's length, EMBL's SQ count, the number each line of bases carries) is
// passed over with the first disagreement named.
#include "sequence/base_line_number.h"
#include "sequence/header_line.h"
#include "sequence/record_reader.h"
#include "text/visible_text.h"

namespace enzsplit {
namespace {

// What tells one layout's lines apart.
struct Keywords {
  std::string_view layout;         // "GenBank"
  std::string_view header;         // "LOCUS"
  std::string_view headerLine;     // "a LOCUS line"
  std::string_view sequence;       // "ORIGIN": the bases follow
  std::string_view contig;         // "CONTIG": the record is put together from others
  std::string_view wgsMaster;      // "WGS": with no bases, a WGS project's master record
  std::string_view features;       // "FEATURES": the feature table follows; EMBL: "FT", each line
  std::string_view unit;           // "bp": the unit of the first line's length
  BaseLineNumber::Place numbered;  // where each line of bases carries its number
};

constexpr Keywords kGenBank{"GenBank",  "LOCUS",  "a LOCUS line",
                            "ORIGIN",   "CONTIG", "WGS",
                            "FEATURES", "bp",     BaseLineNumber::Place::Start};
constexpr Keywords kEmbl{
    "EMBL", "ID", "an ID line", "SQ", "CO", "", "FT", "BP", BaseLineNumber::Place::End};

// The line starts with the keyword as a word of its own.
bool StartsWithKeyword(std::string_view line, std::string_view keyword) {
  if (keyword.empty() || !line.starts_with(keyword)) return false;
  return line.size() == keyword.size() || line[keyword.size()] == ' ' ||
         line[keyword.size()] == '\t';
}

// The count of an EMBL SQ line ("SQ   Sequence 1859 BP; 609 A; ..."): the number before BP.
std::optional<std::uint64_t> SqCount(std::string_view line) {
  const std::size_t unit = line.find(" BP;");
  if (unit == std::string_view::npos) return std::nullopt;
  const std::size_t start = line.find_last_of(" \t", unit - 1);
  return NumberOf(line.substr(start + 1, unit - start - 1));
}

// The start of a line, as a message quotes it.
std::string Quoted(std::string_view line) {
  constexpr std::size_t kShown = 20;
  // Put together a piece at a time: GCC 12 at -O3 misjudges "'" + a string (-Wrestrict).
  std::string quoted(1, '\'');
  quoted += VisibleText(line.substr(0, kShown));
  quoted += line.size() > kShown ? "...'" : "'";
  return quoted;
}

class AnnotatedReader final : public SequenceInput::Reader {
 public:
  AnnotatedReader(LineReader& lines, BaseBuffer& bases, const Keywords& keywords)
      : Reader(lines, bases), keywords_(keywords) {}

  SequenceInput::Step Next(SequenceRecord& record, SequenceFailure& failure) override {
    std::string line;
    if (const auto step = FindHeader(line, failure)) return *step;
    header_ = keywords_.header == "ID" ? ReadIdLine(line) : ReadLocusLine(line);
    StartRecord(record, header_.name);
    record.circular = header_.circular;
    record.protein = header_.protein;
    named_ = VisibleText(record.name) + " (line " + std::to_string(lines_.lineNumber()) + ")";
    sqCount_.reset();
    disagreement_.clear();
    if (const auto step = ReadAnnotation(record, line, failure)) return *step;
    return ReadBases(record, failure);
  }

 private:
  using Step = SequenceInput::Step;

  // Up to the next record's first line, left in `line`; a step to hand out when there is none.
  std::optional<Step> FindHeader(std::string& line, SequenceFailure& failure) {
    bool cut = false;
    for (;;) {
      const LineReader::Status status = lines_.Next(line, kLongestHeaderLine, cut);
      if (status == LineReader::Status::EndOfData) return Step::End;
      if (status != LineReader::Status::Line) return LineFailed(status, failure);
      if (StartsWithKeyword(line, keywords_.header)) break;
      // What stands before the first record is not part of any; after a record, anything but
      // a blank line would be lost without a word (another layout, a first line out of place).
      if (afterRecord_ && line.find_first_not_of(" \t") != std::string::npos) {
        return Broken(failure, AtLine() + Quoted(line) + " after the record " + named_ +
                                   ": only blank lines or the next record's " +
                                   std::string(keywords_.header) +
                                   " line, at column 1, may follow it");
      }
    }
    // Its name and topology past a cut would be guessed.
    if (cut) {
      return Broken(failure, AtLine() + std::string(keywords_.headerLine) + " longer than " +
                                 std::to_string(kLongestHeaderLine) + " bytes");
    }
    return std::nullopt;
  }

  // The annotation, up to the line the bases follow; a step to hand out when no bases follow.
  std::optional<Step> ReadAnnotation(SequenceRecord& record, std::string& line,
                                     SequenceFailure& failure) {
    bool cut = false;
    bool contig = false, wgs = false;
    // GenBank's feature table runs from its FEATURES line to the next line with a keyword; each
    // of EMBL's lines says FT.
    bool inFeatures = false;
    FeatureTableReader features(featureBound_);
    for (;;) {
      const LineReader::Status status = lines_.Next(line, kLongestHeaderLine, cut);
      if (status == LineReader::Status::EndOfData) {
        return Broken(failure, "the record " + named_ + " ends without '//'");
      }
      if (status != LineReader::Status::Line) return LineFailed(status, failure);
      if (line.starts_with("//")) {
        afterRecord_ = true;
        std::string kind = "no " + std::string(keywords_.sequence) + " line";
        if (wgs) kind = "a WGS master record";
        if (contig) kind = "a CONTIG record";
        failure = {0, VisibleText(record.name) + ": has no sequence (" + kind + ")"};
        return Step::Refused;
      }
      if (StartsWithKeyword(line, keywords_.header)) return Unended(failure);
      if (StartsWithKeyword(line, keywords_.contig)) contig = true;
      if (StartsWithKeyword(line, keywords_.wgsMaster)) wgs = true;
      if (StartsWithKeyword(line, keywords_.sequence)) break;
      if (keywords_.header == "ID") {
        if (StartsWithKeyword(line, keywords_.features)) features.Line("  " + line.substr(2));
      } else if (StartsWithKeyword(line, keywords_.features)) {
        inFeatures = true;
      } else if (inFeatures && !line.empty() && line[0] != ' ') {
        inFeatures = false;
      } else if (inFeatures) {
        features.Line(line);
      }
    }
    record.features = features.ReleaseFeatures();
    record.featuresPassed = features.passed();
    if (keywords_.header == "ID") {
      sqCount_ = SqCount(line);
      sqLine_ = lines_.lineNumber();
    }
    return std::nullopt;
  }

  // The bases, up to "//", each line's number checked against the bases before it.
  Step ReadBases(SequenceRecord& record, SequenceFailure& failure) {
    BaseLineNumber number(keywords_.numbered);
    for (;;) {
      std::string_view piece;
      bool ended = false;
      LineReader::Status status = lines_.NextPiece(piece, ended);
      if (status == LineReader::Status::EndOfData) {
        return Broken(failure, "the record " + named_ + " ends without '//'");
      }
      if (status != LineReader::Status::Line) return LineFailed(status, failure);
      if (piece.starts_with("//")) {
        status = lines_.SkipRest();
        if (status != LineReader::Status::Line) return LineFailed(status, failure);
        afterRecord_ = true;
        return Ended(record, failure);
      }
      if (StartsWithKeyword(piece, keywords_.header)) return Unended(failure);
      const std::size_t before = bases_.bases().size();
      if (!TakeBaseLine(piece, ended, record.name, failure, &number)) return Step::Failed;
      if (disagreement_.empty()) disagreement_ = NumberDisagrees(number, before);
    }
  }

  // The line's number, if it has one, against the bases of the lines before it and its own.
  std::string NumberDisagrees(const BaseLineNumber& number, std::size_t before) const {
    const std::size_t after = bases_.bases().size();
    const bool start = number.place() == BaseLineNumber::Place::Start;
    if (!number.number() || (start && after == before)) return {};
    const std::uint64_t base = start ? before + 1 : after;
    if (*number.number() == base) return {};
    return AtLine() + "this line's " + (start ? "first" : "last") + " base is base " +
           std::to_string(base) + " of " + named_ + ", but the line is numbered " +
           std::to_string(*number.number()) + ": not mapped";
  }

  // The record read to its "//": handed out, unless its bases disagree with what it says.
  Step Ended(SequenceRecord& record, SequenceFailure& failure) {
    const Step step = Finish(record, failure);
    if (step != Step::Record) return step;
    const std::size_t bases = bases_.bases().size();
    const auto says = [&](std::string_view where, std::uint64_t count) {
      return named_ + ": the " + std::string(where) + " says " + std::to_string(count) + " " +
             std::string(keywords_.unit) + ", but the record has " + std::to_string(bases) +
             " bases: not mapped";
    };
    if (disagreement_.empty() && header_.length && *header_.length != bases) {
      disagreement_ = says(std::string(keywords_.header) + " line", *header_.length);
    }
    if (disagreement_.empty() && sqCount_ && *sqCount_ != bases) {
      disagreement_ = says("SQ line (line " + std::to_string(sqLine_) + ")", *sqCount_);
    }
    if (disagreement_.empty()) return step;
    failure = {0, disagreement_};
    return Step::Refused;
  }

  // A record's first line came before the record in front of it ended with "//": that record
  // is broken, and the file is not read further.
  Step Unended(SequenceFailure& failure) {
    return Broken(failure, AtLine() + "a " + std::string(keywords_.header) +
                               " line inside the record " + named_ +
                               ", which has no '//' before it");
  }

  const Keywords& keywords_;
  // The record being read: what its first line says, its name and line as messages give them,
  // EMBL's SQ count and its line, and the first disagreement of its bases with its lines.
  HeaderLine header_;
  std::string named_;
  std::optional<std::uint64_t> sqCount_;
  long sqLine_ = 0;
  std::string disagreement_;
  bool afterRecord_ = false;  // a record has been read to its "//"
};

}  // namespace

std::unique_ptr<SequenceInput::Reader> MakeGenBankReader(LineReader& lines, BaseBuffer& bases) {
  return std::make_unique<AnnotatedReader>(lines, bases, kGenBank);
}

std::unique_ptr<SequenceInput::Reader> MakeEmblReader(LineReader& lines, BaseBuffer& bases) {
  return std::make_unique<AnnotatedReader>(lines, bases, kEmbl);
}

}  // namespace enzsplit
