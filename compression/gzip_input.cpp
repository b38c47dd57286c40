#include "compression/gzip_input.h"

#include <cerrno>
#include <cstring>

namespace enzsplit {

GzipInput::~GzipInput() {
  if (compressed_) inflateEnd(&stream_);
}

int GzipInput::Close() {
  return files_.Close(fd_.Release());
}

long GzipInput::Read(char* buffer, std::size_t size) {
  if (compressed_) return Inflate(buffer, size);
  const long n = files_.Read(fd_.get(), buffer, size);
  if (started_ || n < 2) {
    started_ = true;
    return n;
  }
  started_ = true;
  if (static_cast<unsigned char>(buffer[0]) != 0x1f ||
      static_cast<unsigned char>(buffer[1]) != 0x8b) {
    return n;
  }
  // The file is gzip: what was read is its first compressed bytes, not text.
  const std::size_t first = std::min(static_cast<std::size_t>(n), compressed_bytes_.size());
  std::memcpy(compressed_bytes_.data(), buffer, first);
  stream_.next_in = compressed_bytes_.data();
  stream_.avail_in = static_cast<uInt>(first);
  // 16 + MAX_WBITS: the deflated data inside a gzip header and trailer.
  if (inflateInit2(&stream_, 16 + MAX_WBITS) != Z_OK) {
    errno = ENOMEM;
    return -1;
  }
  compressed_ = true;
  return Inflate(buffer, size);
}

long GzipInput::Inflate(char* buffer, std::size_t size) {
  stream_.next_out = reinterpret_cast<unsigned char*>(buffer);
  stream_.avail_out = static_cast<uInt>(size);
  while (stream_.avail_out == size) {
    if (stream_.avail_in == 0 && !fileEnded_) {
      const long n = files_.Read(fd_.get(), reinterpret_cast<char*>(compressed_bytes_.data()),
                                 compressed_bytes_.size());
      if (n < 0) return -1;
      fileEnded_ = n == 0;
      stream_.next_in = compressed_bytes_.data();
      stream_.avail_in = static_cast<uInt>(n);
    }
    if (stream_.avail_in == 0) {
      // The end of the file: the text is whole only where a member has just ended.
      if (memberEnded_) return 0;
      errno = EBADMSG;
      return -1;
    }
    if (memberEnded_) {
      inflateReset(&stream_);
      memberEnded_ = false;
    }
    const int result = inflate(&stream_, Z_NO_FLUSH);
    if (result == Z_STREAM_END) {
      memberEnded_ = true;
    } else if (result != Z_OK) {
      errno = EBADMSG;
      return -1;
    }
  }
  return static_cast<long>(size - stream_.avail_out);
}

}  // namespace enzsplit
