#include "sequence/sequence_file.h"

#include <htslib/kseq.h>
#include <sys/mman.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "compression/bzip2_input.h"
#include "compression/gzip_input.h"
#include "sequence/annotated_formats.h"

namespace enzsplit {
namespace {

// The decompressed bytes of a file, the first of them read ahead to tell its format, and the
// first failure of a read kept: kseq takes a failed read for the end of the file.
struct PeekedInput {
  ByteSource* source;
  std::string ahead;
  std::size_t aheadUsed = 0;
  int error = 0;

  long Read(char* buffer, std::size_t size) {
    if (aheadUsed < ahead.size()) {
      const std::size_t n = std::min(size, ahead.size() - aheadUsed);
      std::memcpy(buffer, ahead.data() + aheadUsed, n);
      aheadUsed += n;
      return static_cast<long>(n);
    }
    if (error != 0) return 0;
    const long n = source->Read(buffer, size);
    if (n < 0) {
      error = errno;
      return 0;
    }
    return n;
  }
};

int ReadForKseq(PeekedInput* input, void* buffer, int size) {
  return static_cast<int>(input->Read(static_cast<char*>(buffer), static_cast<std::size_t>(size)));
}

// kseq: the FASTA reader of htslib, the fastest there is for the large files mapping reads.
KSEQ_INIT(PeekedInput*, ReadForKseq)

enum class Layout { Fasta, GenBank, Embl, Plain, Unknown };

Layout LayoutOf(std::string_view start) {
  const std::size_t first = start.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return Layout::Plain;
  start.remove_prefix(first);
  if (start[0] == '>') return Layout::Fasta;
  if (start.starts_with("LOCUS")) return Layout::GenBank;
  if (start.starts_with("ID ")) return Layout::Embl;
  for (char c : start.substr(0, 4096)) {
    if (!std::isalpha(static_cast<unsigned char>(c)) &&
        !std::isspace(static_cast<unsigned char>(c)) &&
        !std::isdigit(static_cast<unsigned char>(c)) && c != '*' && c != '-') {
      return Layout::Unknown;
    }
  }
  return Layout::Plain;
}

// Removes what a sequence line may carry besides bases, a CR of a CR LF line end or blanks, in
// place; the new length.
std::size_t KeepBasesOnly(char* bases, std::size_t length) {
  const auto other = [](char c) { return c == '\r' || c == ' ' || c == '\t'; };
  return static_cast<std::size_t>(std::remove_if(bases, bases + length, other) - bases);
}

// `sizeHint`: the file's size when its bytes are the text itself, else 0. The reader's buffer
// for the bases is made that large at once: a genome is then read without the buffer being
// copied as it grows, and the pages it never fills are never touched.
SequenceFailure ReadFasta(PeekedInput& input, std::size_t sizeHint,
                          const std::function<void(SequenceRecord&)>& onRecord) {
  kseq_t* reader = kseq_init(&input);
  if (sizeHint > 256) {
    // In huge pages where the system gives them on request: a genome's buffer is then filled
    // with a fault every 2 MiB rather than every 4 KiB.
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    const std::size_t rounded = (sizeHint + kHugePage - 1) / kHugePage * kHugePage;
    reader->seq.s = static_cast<char*>(
        sizeHint >= kHugePage ? std::aligned_alloc(kHugePage, rounded) : std::malloc(sizeHint));
    if (reader->seq.s != nullptr) {
      reader->seq.m = sizeHint >= kHugePage ? rounded : sizeHint;
      if (sizeHint >= kHugePage) ::madvise(reader->seq.s, rounded, MADV_HUGEPAGE);
    }
  }
  SequenceRecord record;
  int length;
  while ((length = kseq_read(reader)) >= 0) {
    record.name.assign(reader->name.s, reader->name.l);
    // The bases are used where the reader put them: a genome is held once.
    record.bases = std::string_view(reader->seq.s, KeepBasesOnly(reader->seq.s, reader->seq.l));
    record.circular = false;
    onRecord(record);
  }
  kseq_destroy(reader);
  if (input.error != 0) return {input.error, ""};
  if (length < -1) return {0, "a record is malformed"};
  return {};
}

SequenceFailure ReadAll(PeekedInput& input, std::string& text) {
  text = std::move(input.ahead);
  input.ahead.clear();
  char buffer[65536];
  for (;;) {
    const long n = input.Read(buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  if (input.error != 0) return {input.error, ""};
  return {};
}

SequenceFailure ReadPlain(PeekedInput& input, const std::string& path,
                          const std::function<void(SequenceRecord&)>& onRecord) {
  SequenceRecord record;
  const std::size_t slash = path.rfind('/');
  record.name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (const SequenceFailure failure = ReadAll(input, record.storage)) return failure;
  record.storage.erase(std::remove_if(record.storage.begin(), record.storage.end(),
                                      [](char c) {
                                        return std::isspace(static_cast<unsigned char>(c)) ||
                                               std::isdigit(static_cast<unsigned char>(c));
                                      }),
                       record.storage.end());
  record.bases = record.storage;
  onRecord(record);
  return {};
}

}  // namespace

SequenceFailure ReadSequenceFile(FileSystem& files, const std::string& path,
                                 const std::function<void(SequenceRecord&)>& onRecord) {
  const int fd = path == "-" ? files.OpenStandardInput() : files.OpenForReading(path.c_str());
  if (fd < 0) return {errno, ""};
  GzipInput gzip(files, fd);
  Bzip2Input bzip2(gzip);
  PeekedInput input{&bzip2, std::string(8192, '\0')};
  // Enough of the text to tell its layout.
  std::size_t got = 0;
  while (got < input.ahead.size()) {
    const long n = bzip2.Read(input.ahead.data() + got, input.ahead.size() - got);
    if (n < 0) return {errno, ""};
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  input.ahead.resize(got);
  if (input.ahead.find('\0') != std::string::npos) {
    return {0, "binary data (a NUL byte): not a sequence file"};
  }
  SequenceFailure failure;
  switch (LayoutOf(input.ahead)) {
    case Layout::Fasta: {
      FileStatus status;
      const bool plain = !gzip.compressed() && !bzip2.compressed() &&
                         files.StatusOf(fd, status) == 0 && status.kind == FileKind::Regular;
      failure = ReadFasta(input, plain ? static_cast<std::size_t>(status.size) : 0, onRecord);
      break;
    }
    case Layout::Plain:
      failure = ReadPlain(input, path, onRecord);
      break;
    case Layout::GenBank:
    case Layout::Embl: {
      const AnnotatedFormat format = LayoutOf(input.ahead) == Layout::GenBank
                                         ? AnnotatedFormat::GenBank
                                         : AnnotatedFormat::Embl;
      std::string text;
      failure = ReadAll(input, text);
      if (!failure) {
        std::string problem = ReadAnnotatedRecords(text, format, onRecord);
        if (!problem.empty()) failure = {0, std::move(problem)};
      }
      break;
    }
    case Layout::Unknown:
      failure = {0, "not a sequence file (FASTA, GenBank, EMBL or plain bases)"};
      break;
  }
  if (gzip.Close() != 0 && !failure) return {errno, ""};
  return failure;
}

}  // namespace enzsplit
