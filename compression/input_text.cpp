#include "compression/input_text.h"

#include <cerrno>

namespace enzsplit {

long DecompressedSource::Damaged(Damage what) {
  damage_ = what;
  errno = EBADMSG;
  return -1;
}

long DecompressedSource::Read(char* buffer, std::size_t size) {
  if (damage_ != Damage::None) return Damaged(damage_);
  char* out = buffer;
  std::size_t outLeft = size;
  while (outLeft == size) {
    if (inLeft_ == 0 && !innerEnded_) {
      const long n = inner_.Read(compressed_, sizeof compressed_);
      if (n < 0) return -1;
      innerEnded_ = n == 0;
      in_ = compressed_;
      inLeft_ = static_cast<std::size_t>(n);
    }
    if (streamEnded_ || padding_) {
      // After a whole stream: the end, zeros to the end, or another stream.
      if (inLeft_ == 0) {
        if (innerEnded_) return 0;
        continue;
      }
      if (*in_ == 0 || padding_) {
        while (inLeft_ > 0 && *in_ == 0) ++in_, --inLeft_;
        if (inLeft_ > 0) return Damaged(Damage::Damaged);  // something other than zeros after them
        padding_ = true;
        continue;
      }
      if (!decoder_->Restart()) {
        errno = ENOMEM;
        return -1;
      }
      streamEnded_ = false;
    }
    if (inLeft_ == 0) return Damaged(Damage::CutShort);  // the input ended inside a stream
    switch (decoder_->Decode(in_, inLeft_, out, outLeft)) {
      case Decoder::Step::Going:
        break;
      case Decoder::Step::StreamEnded:
        streamEnded_ = true;
        break;
      case Decoder::Step::Damaged:
        return Damaged(Damage::Damaged);
      case Decoder::Step::NoMemory:
        errno = ENOMEM;
        return -1;
    }
  }
  return static_cast<long>(size - outLeft);
}

InputText::InputText(FileSystem& files, int fd)
    : files_(files),
      raw_(files, fd),
      rawPeeked_(raw_),
      text_(std::make_unique<PeekedSource>(static_cast<ByteSource&>(rawPeeked_))) {}

int InputText::Start() {
  std::string_view first;
  if (!rawPeeked_.Peek(6, first)) return errno;
  compression_ = CompressionOf(first);
  std::unique_ptr<Decoder> decoder;
  if (compression_ == Compression::Gzip) decoder = MakeIsalGzipDecoder();
  if (compression_ == Compression::Bzip2) decoder = MakeBzip2Decoder();
  if (compression_ == Compression::Xz) decoder = MakeXzDecoder();
  if (compression_ == Compression::Zstd) decoder = MakeZstdDecoder();
  if (decoder) {
    decompressed_ = std::make_unique<DecompressedSource>(rawPeeked_, std::move(decoder));
    ByteSource* text = decompressed_.get();
    FileStatus status;
    if (files_.ReadsInAnyThread() && files_.StatusOf(raw_.descriptor(), status) == 0 &&
        status.kind == FileKind::Regular) {
      readAhead_ = std::make_unique<ReadAheadSource>(*decompressed_);
      text = readAhead_.get();
    }
    text_ = std::make_unique<PeekedSource>(*text);
  }
  return 0;
}

int InputText::Close() {
  if (readAhead_) readAhead_->Stop();
  return raw_.Close();
}

long InputText::Read(char* buffer, std::size_t size) {
  if (!readable()) {
    errno = ENOTSUP;
    return -1;
  }
  return text_->Read(buffer, size);
}

}  // namespace enzsplit
