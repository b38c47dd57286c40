#pragma once

#include <string>
#include <string_view>

#include "sequence/base_buffer.h"
#include "sequence/base_line_number.h"
#include "sequence/sequence_file.h"
#include "text/line_reader.h"

namespace enzsplit {

// What every layout's reader has: the lines of the file and the buffer for a record's bases.
class SequenceInput::Reader {
 public:
  Reader(LineReader& lines, BaseBuffer& bases) : lines_(lines), bases_(bases) {}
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
  LineReader::Status NextFilledLine(std::string& line, bool& cut);
  // Takes the line of bases that `piece` starts (`ended`: it is the whole line) into the bases,
  // piece by piece, each piece read by `number` too where the line carries one; false with
  // `failure` when it cannot be.
  bool TakeBaseLine(std::string_view piece, bool ended, const std::string& name,
                    SequenceFailure& failure, BaseLineNumber* number = nullptr) {
    if (!ended) return TakePieces(piece, name, failure, number);
    // Nearly every line is handed out whole.
    if (number != nullptr) {
      number->StartLine();
      number->ReadWholeLine(piece);
    }
    if (!TakeBases(piece, true, name, failure)) return false;
    if (number != nullptr) number->EndLine();
    return true;
  }
  // Hands out the record read into the buffer, or refuses it when it holds no bases or is protein.
  Step Finish(SequenceRecord& record, SequenceFailure& failure);
  Step Broken(SequenceFailure& failure, std::string problem);
  // The lines could not be read further (`status`: Failed or Binary).
  Step LineFailed(LineReader::Status status, SequenceFailure& failure);
  std::string AtLine() const { return "line " + std::to_string(lines_.lineNumber()) + ": "; }

  LineReader& lines_;
  BaseBuffer& bases_;
  FeatureBound featureBound_;

 private:
  // The same for a line handed out in pieces, `piece` its first.
  bool TakePieces(std::string_view piece, const std::string& name, SequenceFailure& failure,
                  BaseLineNumber* number);
  // Takes a piece of a line of bases (`lineStart`: the piece starts its line).
  bool TakeBases(std::string_view piece, bool lineStart, const std::string& name,
                 SequenceFailure& failure) {
    const BaseBuffer::Added added = bases_.Append(piece);
    return added == BaseBuffer::Added::Ok || NotTaken(added, lineStart, name, failure);
  }
  // Why a piece was not taken, in `failure`: false.
  bool NotTaken(BaseBuffer::Added added, bool lineStart, const std::string& name,
                SequenceFailure& failure);
};

// The header lines of one record are at most this long: a longer one is no sequence file's.
inline constexpr std::size_t kLongestHeaderLine = 65536;

std::unique_ptr<SequenceInput::Reader> MakeFastaReader(LineReader& lines, BaseBuffer& bases);
std::unique_ptr<SequenceInput::Reader> MakeFastqReader(LineReader& lines, BaseBuffer& bases);
std::unique_ptr<SequenceInput::Reader> MakeGenBankReader(LineReader& lines, BaseBuffer& bases);
std::unique_ptr<SequenceInput::Reader> MakeEmblReader(LineReader& lines, BaseBuffer& bases);
// A file of bases alone, the file's name its record's name.
std::unique_ptr<SequenceInput::Reader> MakePlainReader(LineReader& lines, BaseBuffer& bases,
                                                       std::string name);

}  // namespace enzsplit
