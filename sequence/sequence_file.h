#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compression/opened_input.h"
#include "files/file_system.h"
#include "sequence/base_buffer.h"
#include "sequence/feature_table.h"
#include "text/line_reader.h"
#include "text/source_reader.h"

namespace enzsplit {

// One sequence of a file, as mapping needs it.
struct SequenceRecord {
  // FASTA and FASTQ: the header's first word; GenBank: the LOCUS name; EMBL: the ID name; a
  // plain file of bases: the file's name.
  std::string name;
  // The bases as the file writes them, letters only; valid until the next record is read.
  std::string_view bases;
  bool circular = false;  // the LOCUS or ID line says "circular"
  bool protein = false;   // the LOCUS or ID line says the record is a protein ("aa", "PRT")
  // GenBank and EMBL: the features of the record's feature table, but its source, as many as
  // SequenceInput::BoundFeatures allows.
  std::vector<SequenceFeature> features;
  std::size_t featuresPassed = 0;  // the features past those: counted, not held
};

// Why a sequence file, or one record of it, was not read: a failed file call (`errorNumber`),
// or what is wrong with the content (`problem`, with errorNumber 0).
struct SequenceFailure {
  int errorNumber = 0;
  std::string problem;
  explicit operator bool() const { return errorNumber != 0 || !problem.empty(); }
};

// The records of a sequence file, read one at a time as the caller asks for them, so a caller
// can stop (once its own output has failed, say). Every record is handed out only when it has
// been read whole and found sound: a file cut short or a broken record gives none of that
// record's bases. FASTA (one record or many), FASTQ, GenBank, EMBL, or a plain file of bases,
// told apart by their content by the front door (compression/opened_input.h), each of them
// gzip-, bzip2-, xz- or zstd-compressed or not.
class SequenceInput {
 public:
  enum class Step {
    Record,   // `record` holds the next record
    Refused,  // this record cannot be mapped (`failure` says why); the next may follow
    End,      // the file is read whole
    Failed    // the file cannot be read further (`failure` says why)
  };

  // `path`: "-" is standard input. `bound`: the most bases a record may have.
  SequenceInput(FileSystem& files, std::string path, std::size_t bound = kMostBases);
  // The same for a file the front door has already opened as `input`.
  SequenceInput(FileSystem& files, std::string path, OpenedInput input,
                std::size_t bound = kMostBases);
  ~SequenceInput();
  SequenceInput(const SequenceInput&) = delete;
  SequenceInput& operator=(const SequenceInput&) = delete;

  // Opens the file (unless it is open) and takes its layout from its kind: false, with
  // `failure`, when it cannot be read as a sequence file at all.
  bool Open(SequenceFailure& failure);
  Step Next(SequenceRecord& record, SequenceFailure& failure);
  // FASTQ reads of no bases passed over so far: a trimmer leaves them, so they are counted for
  // one line of the caller's, not refused one by one.
  std::size_t emptyReads() const;
  // How much of the next records' feature tables is read (each record's first kMostFeatures
  // unless told); it may change between records.
  void BoundFeatures(FeatureBound bound);

  class Reader;

 private:
  Step Fail(SequenceFailure& failure);
  bool Refuse(SequenceFailure& failure);
  void MakeReader();

  FileSystem& files_;
  std::string path_;
  OpenedInput input_;
  std::unique_ptr<SourceReader> text_;
  std::unique_ptr<LineReader> lines_;
  BaseBuffer bases_;
  std::unique_ptr<Reader> reader_;
  FeatureBound featureBound_;
  bool records_ = false;  // a record has been handed out or refused
  bool done_ = false;
};

}  // namespace enzsplit
