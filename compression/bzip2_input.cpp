#include "compression/bzip2_input.h"

#include <cerrno>
#include <cstring>

namespace enzsplit {

Bzip2Input::~Bzip2Input() {
  if (open_) BZ2_bzDecompressEnd(&stream_);
}

long Bzip2Input::Read(char* buffer, std::size_t size) {
  if (compressed_) return Decompress(buffer, size);
  const long n = inner_.Read(buffer, size);
  if (started_ || n < 3) {
    started_ = true;
    return n;
  }
  started_ = true;
  if (std::memcmp(buffer, "BZh", 3) != 0) return n;
  // The bytes read are the first of a bzip2 stream, not text.
  const std::size_t first = std::min(static_cast<std::size_t>(n), compressed_bytes_.size());
  std::memcpy(compressed_bytes_.data(), buffer, first);
  stream_.next_in = compressed_bytes_.data();
  stream_.avail_in = static_cast<unsigned>(first);
  if (BZ2_bzDecompressInit(&stream_, 0, 0) != BZ_OK) {
    errno = ENOMEM;
    return -1;
  }
  open_ = true;
  compressed_ = true;
  return Decompress(buffer, size);
}

long Bzip2Input::Decompress(char* buffer, std::size_t size) {
  stream_.next_out = buffer;
  stream_.avail_out = static_cast<unsigned>(size);
  while (stream_.avail_out == size) {
    if (stream_.avail_in == 0 && !innerEnded_) {
      const long n = inner_.Read(compressed_bytes_.data(), compressed_bytes_.size());
      if (n < 0) return -1;
      innerEnded_ = n == 0;
      stream_.next_in = compressed_bytes_.data();
      stream_.avail_in = static_cast<unsigned>(n);
    }
    if (stream_.avail_in == 0) {
      // The end of the input: the text is whole only where a stream has just ended.
      if (streamEnded_) return 0;
      errno = EBADMSG;
      return -1;
    }
    if (streamEnded_) {
      // Another stream follows, as `cat` of two files makes.
      BZ2_bzDecompressEnd(&stream_);
      open_ = false;
      char* next = stream_.next_in;
      const unsigned available = stream_.avail_in;
      stream_ = bz_stream{};
      if (BZ2_bzDecompressInit(&stream_, 0, 0) != BZ_OK) {
        errno = ENOMEM;
        return -1;
      }
      open_ = true;
      stream_.next_in = next;
      stream_.avail_in = available;
      stream_.next_out = buffer;
      stream_.avail_out = static_cast<unsigned>(size);
      streamEnded_ = false;
    }
    const int result = BZ2_bzDecompress(&stream_);
    if (result == BZ_STREAM_END) {
      streamEnded_ = true;
    } else if (result != BZ_OK) {
      errno = EBADMSG;
      return -1;
    }
  }
  return static_cast<long>(size - stream_.avail_out);
}

}  // namespace enzsplit
