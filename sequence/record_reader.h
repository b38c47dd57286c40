#pragma once

#include <string>
#include <string_view>

#include "sequence/base_buffer.h"
#include "sequence/line_source.h"
#include "sequence/sequence_file.h"

namespace enzsplit {

// What every layout's reader has: the lines of the file and the buffer for a record's bases.
class SequenceInput::Reader {
 public:
  Reader(LineSource& lines, BaseBuffer& bases) : lines_(lines), bases_(bases) {}
  virtual ~Reader() = default;
  virtual Step Next(SequenceRecord& record, SequenceFailure& failure) = 0;
  virtual std::size_t emptyReads() const { return 0; }
  // How much of a record's feature table to read (SequenceInput::BoundFeatures).
  void BoundFeatures(FeatureBound bound) { featureBound_ = bound; }

 protected:
  // A new record named `name`, linear and of no bases yet.
  void StartRecord(SequenceRecord& record, std::string name) {
    record.name = std::move(name);
    record.circular = false;
    record.protein = false;
    record.features.clear();
    record.featuresPassed = 0;
    bases_.Clear();
  }
  // The next line that holds more than blanks, or its first kLongestHeaderLine bytes (`cut`).
  LineSource::Status NextFilledLine(std::string& line, bool& cut);
  // Takes a piece of a sequence line into the bases (`lineStart`: the piece starts its line);
  // false with `failure` when it cannot be.
  bool TakeBases(std::string_view piece, bool lineStart, const std::string& name,
                 SequenceFailure& failure);
  // Hands out the record read into the buffer, or refuses it when it holds no bases or is protein.
  Step Finish(SequenceRecord& record, SequenceFailure& failure);
  Step Broken(SequenceFailure& failure, std::string problem);
  Step LineFailed(SequenceFailure& failure);
  std::string AtLine() const { return "line " + std::to_string(lines_.lineNumber()) + ": "; }

  LineSource& lines_;
  BaseBuffer& bases_;
  FeatureBound featureBound_;
};

// The header lines of one record are at most this long: a longer one is no sequence file's.
inline constexpr std::size_t kLongestHeaderLine = 65536;

std::unique_ptr<SequenceInput::Reader> MakeFastaReader(LineSource& lines, BaseBuffer& bases);
std::unique_ptr<SequenceInput::Reader> MakeFastqReader(LineSource& lines, BaseBuffer& bases);
std::unique_ptr<SequenceInput::Reader> MakeGenBankReader(LineSource& lines, BaseBuffer& bases);
std::unique_ptr<SequenceInput::Reader> MakeEmblReader(LineSource& lines, BaseBuffer& bases);
// A file of bases alone, the file's name its record's name.
std::unique_ptr<SequenceInput::Reader> MakePlainReader(LineSource& lines, BaseBuffer& bases,
                                                       std::string name);

}  // namespace enzsplit
