#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "files/file_failure.h"
#include "files/file_system.h"
#include "text/byte_source.h"

namespace enzsplit {

// Byte-at-a-time view of the source file over a fixed read buffer. Every call that touches the
// file reports its outcome; after a false return, failure() tells what went wrong.
class SourceReader {
 public:
  static constexpr int kEnd = -1;  // physical end of the file

  explicit SourceReader(FileSystem& files) : files_(files), fd_(files, -1) {}

  bool Open(const char* path);
  // Reads from `fd`, which an open has just returned, and closes it at the end; -1 (with errno
  // set by that open) is a failed open.
  bool Adopt(int fd);
  // Reads `bytes`, already read and held in memory; they must outlive the reading.
  void OpenHeld(std::string_view bytes);
  // Reads what `source` gives; it must outlive the reading, and its owner closes what it reads.
  void OpenSource(ByteSource& source);
  // The next byte (0-255) without consuming it, or kEnd.
  bool Peek(int& byte);
  void Advance() { ++position_; }
  // Consumes `count` bytes of ReadAhead().
  void Advance(std::size_t count) { position_ += count; }
  // The bytes read ahead from the file and not yet consumed: after a Peek, at least that byte.
  std::string_view ReadAhead() const {
    if (held_.data() != nullptr) return held_.substr(std::min(position_, held_.size()));
    return {buffer_.data() + position_, filled_ - position_};
  }
  bool Close();

  const FileFailure& failure() const { return failure_; }

 private:
  bool Fail(FileOperation operation);

  FileSystem& files_;
  OwnedDescriptor fd_;
  std::array<char, 8192> buffer_;  // only bytes up to filled_ are read
  std::string_view held_;          // OpenHeld's bytes, read in place of the file's
  ByteSource* source_ = nullptr;   // OpenSource's, read in place of the file
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool atEnd_ = false;
  FileFailure failure_{0, FileOperation::OpenSource};
};

}  // namespace enzsplit
