#include "sequence/sequence_file.h"

#include <cerrno>

#include "sequence/record_reader.h"
#include "text/text_input.h"
#include "text/text_start.h"

namespace enzsplit {
namespace {

// How much of a file's text is looked at to tell its layout: enough for the header of NCBI's
// release files before their first LOCUS line.
constexpr std::size_t kLookedAt = 65536;

// The lines of a sequence file are read this much at a time: a genome may be one line.
constexpr std::size_t kSequenceBuffer = 262144;

bool IsPlainByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
         c == '\t' || c == '\r' || c == '\n' || c == '*';
}

// The 1-based number of the line `offset` stands on, lines ending at LF, CR LF or a CR alone.
long LineAt(std::string_view text, std::size_t offset) {
  long line = 1;
  for (std::size_t k = 0; k < offset; ++k) {
    if (text[k] == '\n' || (text[k] == '\r' && (k + 1 >= text.size() || text[k + 1] != '\n'))) {
      ++line;
    }
  }
  return line;
}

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

SequenceLayout SequenceLayoutOf(std::string_view start) {
  if (start.find('\0') != std::string_view::npos) return SequenceLayout::Binary;
  start = TextStart(start);
  // The layout is told from the text before a Ctrl-Z; whether it is binary data is told where
  // the reading reaches it, on its line.
  start = start.substr(0, start.find('\x1a'));
  if (start.find_first_not_of(" \t\r\n") == std::string_view::npos) return SequenceLayout::Empty;
  if (start.starts_with('>')) return SequenceLayout::Fasta;
  if (start.starts_with('@')) return SequenceLayout::Fastq;
  if (start.starts_with("LOCUS ") || start.starts_with("LOCUS\t")) return SequenceLayout::GenBank;
  if (start.starts_with("ID ") || start.starts_with("ID\t")) return SequenceLayout::Embl;
  // NCBI's release files: a header of the division, then the first LOCUS line.
  if (const std::size_t locus = start.find("\nLOCUS ");
      locus != std::string_view::npos &&
      start.substr(0, locus).find("\n>") == std::string_view::npos) {
    return SequenceLayout::GenBank;
  }
  for (char c : start) {
    if (!IsPlainByte(c)) return SequenceLayout::Unknown;
  }
  return SequenceLayout::Plain;
}

SequenceInput::SequenceInput(FileSystem& files, std::string path, std::size_t bound)
    : files_(files), path_(std::move(path)), bases_(bound) {}

SequenceInput::~SequenceInput() = default;

bool SequenceInput::Open(SequenceFailure& failure) {
  const int fd = OpenInput(files_, path_);
  if (fd < 0) {
    failure = {errno, ""};
    return false;
  }
  input_ = std::make_unique<InputText>(files_, fd);
  if (const int error = input_->Start()) {
    failure = {error, ""};
    return false;
  }
  if (!input_->readable()) {
    failure = {0, CompressedFileProblem(input_->compression(), Damage::None)};
    return false;
  }
  // A read that fails after the first bytes fails again where reading reaches it, after the
  // records before it.
  std::string_view start;
  if (!input_->Peek(kLookedAt, start) && start.empty()) {
    Fail(failure);
    return false;
  }
  layout_ = SequenceLayoutOf(start);
  const bool bom = start.starts_with("\xEF\xBB\xBF");
  switch (layout_) {
    case SequenceLayout::Binary:
      failure = {0, "binary data (a NUL byte): not a sequence file"};
      return false;
    case SequenceLayout::Empty:
      failure = {0, EmptyFileProblem(start)};
      return false;
    case SequenceLayout::Unknown:
      failure = {0, "not a sequence file (FASTA, FASTQ, GenBank, EMBL or plain bases)"};
      return false;
    default:
      break;
  }
  if (bom) {
    char mark[3];
    input_->Read(mark, sizeof mark);
  }
  // An uncompressed file's size is about its bases: the buffer is made that large at once.
  FileStatus status;
  if (input_->compression() == Compression::None &&
      files_.StatusOf(input_->descriptor(), status) == 0 && status.kind == FileKind::Regular &&
      layout_ != SequenceLayout::Fastq) {
    bases_.Expect(static_cast<std::size_t>(status.size));
  }
  text_ = std::make_unique<SourceReader>(files_, kSequenceBuffer);
  text_->OpenSource(*input_);
  lines_ = std::make_unique<LineReader>(*text_, LineReader::kAnyLength, LineReader::CtrlZ::Binary);
  switch (layout_) {
    case SequenceLayout::Fasta:
      reader_ = MakeFastaReader(*lines_, bases_);
      break;
    case SequenceLayout::Fastq:
      reader_ = MakeFastqReader(*lines_, bases_);
      break;
    case SequenceLayout::GenBank:
      reader_ = MakeGenBankReader(*lines_, bases_);
      break;
    case SequenceLayout::Embl:
      reader_ = MakeEmblReader(*lines_, bases_);
      break;
    default: {
      const std::size_t slash = path_.rfind('/');
      reader_ = MakePlainReader(*lines_, bases_,
                                slash == std::string::npos ? path_ : path_.substr(slash + 1));
      break;
    }
  }
  return true;
}

SequenceInput::Step SequenceInput::Fail(SequenceFailure& failure) {
  done_ = true;
  if (errno == EBADMSG && input_->compression() != Compression::None) {
    failure = {0, CompressedFileProblem(input_->compression(), input_->damage())};
  } else {
    failure = {errno, ""};
  }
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
    if (input_->Close() != 0) {
      failure = {errno, ""};
      return Step::Failed;
    }
    return step;
  }
  records_ = true;
  return step;
}

}  // namespace enzsplit
