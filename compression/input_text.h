#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "compression/compression_kind.h"
#include "compression/decoder.h"
#include "compression/peeked_source.h"
#include "compression/read_ahead_source.h"
#include "files/file_system.h"

namespace enzsplit {

// The text a compressed stream holds, stream after stream as `cat a.gz b.gz` joins them, and
// the zeros `gzip` itself reads past after the last. A damaged stream, or one cut short, fails
// with EBADMSG; `damage()` then says which.
class DecompressedSource final : public ByteSource {
 public:
  DecompressedSource(ByteSource& inner, std::unique_ptr<Decoder> decoder)
      : inner_(inner), decoder_(std::move(decoder)) {}
  long Read(char* buffer, std::size_t size) override;
  Damage damage() const { return damage_; }

 private:
  long Damaged(Damage what);

  ByteSource& inner_;
  std::unique_ptr<Decoder> decoder_;
  char compressed_[65536];
  const char* in_ = compressed_;
  std::size_t inLeft_ = 0;
  bool innerEnded_ = false;
  bool streamEnded_ = false;
  bool padding_ = false;  // zeros have followed the last stream
  Damage damage_ = Damage::None;
};

// The text of an input file or of standard input: its own bytes, or, when its first bytes say it
// is gzip, bzip2, xz or zstd, the text it holds, decompressed a few buffers ahead in a thread of
// its own when the file is a regular one (a pipe's read may wait for ever, and a thread blocked
// in it could not be ended when the reader stops early) and the file system allows it. The front
// door (opened_input.h) opens every input through it and tells from Peek what the text is.
class InputText final : public ByteSource {
 public:
  // Reads the open descriptor `fd`, which it then owns.
  InputText(FileSystem& files, int fd);
  InputText(const InputText&) = delete;
  InputText& operator=(const InputText&) = delete;

  // Reads the first bytes and chooses how to read the rest: 0, or the errno of a failed read.
  int Start();
  Compression compression() const { return compression_; }
  bool readable() const { return compression_ == Compression::None || decompressed_ != nullptr; }
  // After a read failed with EBADMSG: what is wrong.
  Damage damage() const { return decompressed_ ? decompressed_->damage() : Damage::None; }
  // Up to `size` bytes of the text from where reading stands (see PeekedSource::Peek).
  bool Peek(std::size_t size, std::string_view& bytes) { return text_->Peek(size, bytes); }
  long Read(char* buffer, std::size_t size) override;
  int descriptor() const { return raw_.descriptor(); }
  // Closes the file, the thread that reads it ended first: 0, or -1 with errno set.
  int Close();

 private:
  FileSystem& files_;
  DescriptorSource raw_;
  PeekedSource rawPeeked_;
  std::unique_ptr<DecompressedSource> decompressed_;
  // Declared after what it reads and before what reads it, so that it ends in between.
  std::unique_ptr<ReadAheadSource> readAhead_;
  std::unique_ptr<PeekedSource> text_;
  Compression compression_ = Compression::None;
};

}  // namespace enzsplit
