#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "files/file_failure.h"
#include "files/file_system.h"
#include "text/byte_source.h"

namespace enzsplit {

// A window over the bytes of a source (a file, bytes held in memory, or a ByteSource), read a
// buffer at a time: the bytes read ahead and not yet consumed are seen at once. Every call that
// touches the file reports its outcome; after a false return, failure() tells what went wrong.
class SourceReader {
 public:
  static constexpr std::size_t kBuffer = 8192;

  // `buffer`: the most bytes read ahead at a time. A buffer of kBuffer bytes is part of the
  // reader, so that reading a catalogue allocates nothing; a larger one is allocated here.
  explicit SourceReader(FileSystem& files, std::size_t buffer = kBuffer);

  bool Open(const char* path);
  // Reads from `fd`, which an open has just returned, and closes it at the end; -1 (with errno
  // set by that open) is a failed open.
  bool Adopt(int fd);
  // Reads `bytes`, already read and held in memory; they must outlive the reading.
  void OpenHeld(std::string_view bytes);
  // Reads what `source` gives; it must outlive the reading, and its owner closes what it reads.
  void OpenSource(ByteSource& source);

  // Reads until at least `least` bytes are ahead (at most the buffer's size), or the source has
  // ended; the bytes ahead are kept, moved to the start of the buffer.
  bool Fill(std::size_t least);
  // The bytes read ahead and not yet consumed.
  std::string_view ReadAhead() const { return {window_ + position_, filled_ - position_}; }
  // Consumes `count` bytes of ReadAhead().
  void Advance(std::size_t count) { position_ += count; }
  // The source has ended: ReadAhead() is all that is left of it.
  bool atEnd() const { return atEnd_; }
  bool Close();

  const FileFailure& failure() const { return failure_; }

 private:
  bool Fail(FileOperation operation);
  void Restart(bool atEnd);

  FileSystem& files_;
  OwnedDescriptor fd_;
  std::array<char, kBuffer> ownBuffer_;
  std::unique_ptr<char[]> largeBuffer_;
  char* buffer_ = nullptr;  // one of the two; only bytes up to filled_ are read
  std::size_t capacity_;
  const char* window_ = nullptr;  // the bytes read: the buffer, or OpenHeld's bytes
  bool held_ = false;             // OpenHeld's bytes are read in place of the file's
  ByteSource* source_ = nullptr;  // OpenSource's, read in place of the file
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool atEnd_ = false;
  FileFailure failure_{0, FileOperation::OpenSource};
};

}  // namespace enzsplit
