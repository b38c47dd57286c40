/*
 * Supplies bytes one at a time from a file, a ByteSource or memory. An open call chooses the
 * origin and resets the position; Peek then refills the buffer only once it is used up, and
 * Advance moves on. Held bytes take precedence and are read in place, without the buffer.
 */
#include "text/source_reader.h"

#include <cerrno>

namespace enzsplit {

bool SourceReader::Fail(FileOperation operation) {
  // errno is taken here, so Fail must come straight after the failed call.
  failure_ = {errno, operation};
  return false;
}

bool SourceReader::Open(const char* path) {
  return Adopt(files_.OpenForReading(path));
}

bool SourceReader::Adopt(int fd) {
  if (fd < 0) return Fail(FileOperation::OpenSource);
  fd_.Reset(fd);
  position_ = filled_ = 0;
  atEnd_ = false;
  return true;
}

void SourceReader::OpenHeld(std::string_view bytes) {
  held_ = bytes;
  position_ = filled_ = 0;
  atEnd_ = true;
}

void SourceReader::OpenSource(ByteSource& source) {
  source_ = &source;
  position_ = filled_ = 0;
  atEnd_ = false;
}

bool SourceReader::Peek(int& byte) {
  if (held_.data() != nullptr) {
    byte = position_ < held_.size() ? static_cast<unsigned char>(held_[position_]) : kEnd;
    return true;
  }
  if (position_ == filled_ && !atEnd_) {
    const long n = source_ != nullptr ? source_->Read(buffer_.data(), buffer_.size())
                                      : files_.Read(fd_.get(), buffer_.data(), buffer_.size());
    if (n < 0) return Fail(FileOperation::ReadSource);
    position_ = 0;
    filled_ = static_cast<std::size_t>(n);
    // A read of 0 bytes marks the end, so later Peeks give kEnd without reading again.
    atEnd_ = (n == 0);
  }
  byte = position_ < filled_ ? static_cast<unsigned char>(buffer_[position_]) : kEnd;
  return true;
}

bool SourceReader::Close() {
  if (held_.data() != nullptr || source_ != nullptr) return true;
  if (files_.Close(fd_.Release()) != 0) return Fail(FileOperation::CloseSource);
  return true;
}

}  // namespace enzsplit
