#pragma once

#include <cstddef>
#include <memory>

namespace enzsplit {

// One compression format's decompression, a call at a time; DecompressedSource drives it.
class Decoder {
 public:
  enum class Step { Going, StreamEnded, Damaged, NoMemory };
  virtual ~Decoder() = default;
  // Decompresses from `in` (`inLeft` bytes) into `out` (`outLeft` bytes), moving both past what
  // it used. StreamEnded: a whole stream (a gzip member, a bzip2 or xz stream, a zstd frame)
  // has just ended.
  virtual Step Decode(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) = 0;
  // Ready for another stream after StreamEnded, as `cat a.gz b.gz` joins them; false without
  // memory.
  virtual bool Restart() = 0;
};

// gzip through ISA-L, and through zlib, which judges the same data the same way.
std::unique_ptr<Decoder> MakeIsalGzipDecoder();
std::unique_ptr<Decoder> MakeZlibGzipDecoder();
std::unique_ptr<Decoder> MakeBzip2Decoder();
std::unique_ptr<Decoder> MakeXzDecoder();
std::unique_ptr<Decoder> MakeZstdDecoder();

}  // namespace enzsplit
