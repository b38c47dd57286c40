#pragma once

#include <cstddef>

#include "files/file_system.h"

namespace enzsplit {

// Where the bytes a reader reads come from when they are not a file's own: the text a compressed
// file holds, say.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` bytes into `buffer`: their count, 0 at the end, or -1 with errno set.
  virtual long Read(char* buffer, std::size_t size) = 0;
};

// The bytes of an open descriptor, which it owns.
class DescriptorSource final : public ByteSource {
 public:
  DescriptorSource(FileSystem& files, int fd) : files_(files), fd_(files, fd) {}
  long Read(char* buffer, std::size_t size) override {
    return files_.Read(fd_.get(), buffer, size);
  }
  int descriptor() const { return fd_.get(); }
  // 0, or -1 with errno set.
  int Close() { return files_.Close(fd_.Release()); }

 private:
  FileSystem& files_;
  OwnedDescriptor fd_;
};

}  // namespace enzsplit
