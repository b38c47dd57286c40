#include "sequence/sequence_file.h"

#include <cerrno>

#include "sequence/record_reader.h"
#include "text/text_input.h"
#include "text/text_start.h"

namespace enzsplit {
namespace {

// The lines of a sequence file are read this much at a time: a genome may be one line.
constexpr std::size_t kSequenceBuffer = 262144;

// Why a file whose text before its first Ctrl-Z is blank is no sequence file: it is empty when
// the Ctrl-Z is its last byte (or there is none), binary data when more follows.
std::string EmptyFileProblem(std::string_view start) {
  const std::size_t ctrlZ = start.find('\x1a');
  if (ctrlZ == std::string_view::npos || ctrlZ + 1 == start.size()) {
    return "no sequence: the file is empty";
  }
  return "line " + std::to_string(LineAt(start, ctrlZ)) + ": " +
         NotTextReason(LineReader::NotText::CtrlZ) + ": not a sequence file";
}

}  // namespace

SequenceInput::SequenceInput(FileSystem& files, std::string path, std::size_t bound)
    : files_(files), path_(std::move(path)), bases_(bound) {}

SequenceInput::SequenceInput(FileSystem& files, std::string path, OpenedInput input,
                             std::size_t bound)
    : files_(files), path_(std::move(path)), input_(std::move(input)), bases_(bound) {}

SequenceInput::~SequenceInput() = default;

// Why the front door's input is no sequence file to read, when it is not: false, with `failure`.
bool SequenceInput::Refuse(SequenceFailure& failure) {
  if (!input_) {
    const InputFailure& unread = input_.failure;
    failure = {unread.errorNumber,
               unread.problem.starts_with(": ") ? unread.problem.substr(2) : unread.problem};
    return false;
  }
  const InputFormat& format = input_.format;
  if (format.kind == InputKind::Binary) {
    failure = {0, "line " + std::to_string(format.line) + ": " + NotTextReason(format.notText) +
                      ": not a sequence file"};
    return false;
  }
  if (format.kind == InputKind::Empty) {
    std::string_view start;
    input_.Start(start);
    failure = {0, EmptyFileProblem(start)};
    return false;
  }
  if (!IsSequenceKind(format.kind)) {
    failure = {0, "not a sequence file (FASTA, FASTQ, GenBank, EMBL or plain bases)"};
    return false;
  }
  return true;
}

bool SequenceInput::Open(SequenceFailure& failure) {
  if (!input_ && !input_.failure) {
    input_ = OpenInputFile(files_, path_);
  }
  if (!Refuse(failure)) return false;
  std::string_view start;
  input_.Start(start);
  if (start.starts_with("\xEF\xBB\xBF")) {
    char mark[3];
    input_.text->Read(mark, sizeof mark);
  }
  // An uncompressed file's size is about its bases: the buffer is made that large at once.
  FileStatus status;
  if (input_.format.compression == Compression::None &&
      files_.StatusOf(input_.text->descriptor(), status) == 0 && status.kind == FileKind::Regular &&
      input_.format.kind != InputKind::Fastq) {
    bases_.Expect(static_cast<std::size_t>(status.size));
  }
  text_ = std::make_unique<SourceReader>(files_, kSequenceBuffer);
  text_->OpenSource(*input_.text);
  lines_ = std::make_unique<LineReader>(*text_, LineReader::kAnyLength, LineReader::CtrlZ::Binary);
  MakeReader();
  return true;
}

void SequenceInput::MakeReader() {
  switch (input_.format.kind) {
    case InputKind::Fasta:
      reader_ = MakeFastaReader(*lines_, bases_);
      break;
    case InputKind::Fastq:
      reader_ = MakeFastqReader(*lines_, bases_);
      break;
    case InputKind::GenBank:
      reader_ = MakeGenBankReader(*lines_, bases_);
      break;
    case InputKind::Embl:
      reader_ = MakeEmblReader(*lines_, bases_);
      break;
    default: {
      const std::size_t slash = path_.rfind('/');
      reader_ = MakePlainReader(*lines_, bases_,
                                slash == std::string::npos ? path_ : path_.substr(slash + 1));
      break;
    }
  }
  reader_->BoundFeatures(featureBound_);
}

void SequenceInput::BoundFeatures(FeatureBound bound) {
  featureBound_ = bound;
  if (reader_) reader_->BoundFeatures(bound);
}

SequenceInput::Step SequenceInput::Fail(SequenceFailure& failure) {
  done_ = true;
  const InputFailure read = ReadFailure(*input_.text, errno);
  failure = {read.errorNumber, read.problem.starts_with(": ") ? read.problem.substr(2) : ""};
  return Step::Failed;
}

std::size_t SequenceInput::emptyReads() const {
  return reader_ ? reader_->emptyReads() : 0;
}

SequenceInput::Step SequenceInput::Next(SequenceRecord& record, SequenceFailure& failure) {
  if (done_ || !reader_) return Step::End;
  const Step step = reader_->Next(record, failure);
  if (step == Step::Failed) {
    done_ = true;
    if (failure.errorNumber != 0) {
      errno = failure.errorNumber;
      return Fail(failure);
    }
    return step;
  }
  if (step == Step::End) {
    done_ = true;
    if (!records_) {
      failure = {0, "no sequence"};
      records_ = true;
      return Step::Refused;
    }
    if (input_.text->Close() != 0) {
      failure = {errno, ""};
      return Step::Failed;
    }
    return step;
  }
  records_ = true;
  return step;
}

}  // namespace enzsplit
