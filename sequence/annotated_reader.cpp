// GenBank and EMBL, read as Biopython reads them: a record runs from its LOCUS or ID line to
// "//"; its bases are the lines after ORIGIN or SQ, numbers and blanks left out. Lines before
// the first record (the header of NCBI's release files) and blank lines between records are
// passed over.
#include <cerrno>

#include "sequence/record_reader.h"
#include "text/visible_text.h"

namespace enzsplit {
namespace {

// What tells one layout's lines apart.
struct Keywords {
  std::string_view layout;     // "GenBank"
  std::string_view header;     // "LOCUS"
  std::string_view sequence;   // "ORIGIN": the bases follow
  std::string_view contig;     // "CONTIG": the record is put together from others
  std::string_view wgsMaster;  // "WGS": with no bases, a WGS project's master record
  std::string_view features;   // "FEATURES": the feature table follows; EMBL: "FT", each line
};

constexpr Keywords kGenBank{"GenBank", "LOCUS", "ORIGIN", "CONTIG", "WGS", "FEATURES"};
constexpr Keywords kEmbl{"EMBL", "ID", "SQ", "CO", "", "FT"};

// The line starts with the keyword as a word of its own.
bool StartsWithKeyword(std::string_view line, std::string_view keyword) {
  if (keyword.empty() || !line.starts_with(keyword)) return false;
  return line.size() == keyword.size() || line[keyword.size()] == ' ' ||
         line[keyword.size()] == '\t';
}

class AnnotatedReader final : public SequenceInput::Reader {
 public:
  AnnotatedReader(LineSource& lines, BaseBuffer& bases, const Keywords& keywords)
      : Reader(lines, bases), keywords_(keywords) {}

  SequenceInput::Step Next(SequenceRecord& record, SequenceFailure& failure) override {
    using Step = SequenceInput::Step;
    std::string line;
    bool cut = false;
    // The record's first line; what stands before it is not part of any record.
    for (;;) {
      const LineSource::Status status = lines_.NextLine(line, kLongestHeaderLine, cut);
      if (status == LineSource::Status::Failed) return LineFailed(failure);
      if (status == LineSource::Status::End) return Step::End;
      if (StartsWithKeyword(line, keywords_.header)) break;
    }
    ReadHeaderLine(line, record);
    record.features.clear();
    bases_.Clear();
    const long headerLine = lines_.lineNumber();
    const std::string named =
        VisibleText(record.name) + " (line " + std::to_string(headerLine) + ")";
    bool contig = false, wgs = false;
    // GenBank's feature table runs from its FEATURES line to the next line with a keyword; each
    // of EMBL's lines says FT.
    bool inFeatures = false;
    FeatureTableReader features(featureBound_);
    // The annotation, up to the line the bases follow.
    for (;;) {
      const LineSource::Status status = lines_.NextLine(line, kLongestHeaderLine, cut);
      if (status == LineSource::Status::Failed) return LineFailed(failure);
      if (status == LineSource::Status::End) {
        return Broken(failure, "the record " + named + " ends without '//'");
      }
      if (line.starts_with("//")) {
        std::string kind = "no " + std::string(keywords_.sequence) + " line";
        if (wgs) kind = "a WGS master record";
        if (contig) kind = "a CONTIG record";
        failure = {0, VisibleText(record.name) + ": has no sequence (" + kind + ")"};
        return Step::Refused;
      }
      if (StartsWithKeyword(line, keywords_.header)) return Unended(named, failure);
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
    record.features = features.Take();
    record.featuresPassed = features.passed();
    // The bases, up to "//".
    for (;;) {
      std::string_view piece;
      bool ended = false;
      const LineSource::Status status = lines_.Next(piece, ended);
      if (status == LineSource::Status::Failed) return LineFailed(failure);
      if (status == LineSource::Status::End) {
        return Broken(failure, "the record " + named + " ends without '//'");
      }
      if (piece.starts_with("//")) {
        while (!ended) {
          if (lines_.Next(piece, ended) == LineSource::Status::Failed) return LineFailed(failure);
        }
        return Finish(record, failure);
      }
      if (StartsWithKeyword(piece, keywords_.header)) {
        return Unended(named, failure);
      }
      // Each line of bases is read whole here: a record's lines are short.
      if (!TakeBases(piece, true, record.name, failure)) return Step::Failed;
      while (!ended) {
        if (lines_.Next(piece, ended) == LineSource::Status::Failed) return LineFailed(failure);
        if (!TakeBases(piece, false, record.name, failure)) return Step::Failed;
      }
    }
  }

 private:
  // A record's first line came before the record in front of it ended with "//": that record
  // is broken, and the file is not read further.
  SequenceInput::Step Unended(const std::string& named, SequenceFailure& failure) {
    return Broken(failure, AtLine() + "a " + std::string(keywords_.header) +
                               " line inside the record " + named +
                               ", which has no '//' before it");
  }

  const Keywords& keywords_;
};

}  // namespace

std::unique_ptr<SequenceInput::Reader> MakeGenBankReader(LineSource& lines, BaseBuffer& bases) {
  return std::make_unique<AnnotatedReader>(lines, bases, kGenBank);
}

std::unique_ptr<SequenceInput::Reader> MakeEmblReader(LineSource& lines, BaseBuffer& bases) {
  return std::make_unique<AnnotatedReader>(lines, bases, kEmbl);
}

}  // namespace enzsplit
