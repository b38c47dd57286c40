#pragma once

#include <zlib.h>

#include <array>
#include <cstddef>

#include "files/file_system.h"
#include "text/source_reader.h"

namespace enzsplit {

// A REBASE file as it is read: the file's own bytes, or, when it starts as gzip does (REBASE
// publishes its releases compressed too), the text it holds, member after member as
// `cat a.gz b.gz` joins them. A damaged gzip file, or one cut short, fails with EBADMSG.
class GzipInput final : public ByteSource {
 public:
  // Reads the open descriptor `fd`, which it then owns.
  GzipInput(FileSystem& files, int fd) : files_(files), fd_(files, fd) {}
  ~GzipInput() override;
  GzipInput(const GzipInput&) = delete;
  GzipInput& operator=(const GzipInput&) = delete;

  long Read(char* buffer, std::size_t size) override;
  // Closes the file: 0, or -1 with errno set.
  int Close();
  bool compressed() const { return compressed_; }

 private:
  long Inflate(char* buffer, std::size_t size);

  FileSystem& files_;
  OwnedDescriptor fd_;
  z_stream stream_{};
  std::array<unsigned char, 8192> compressed_bytes_{};
  bool started_ = false;
  bool compressed_ = false;
  bool fileEnded_ = false;
  bool memberEnded_ = false;  // the last inflate ended a gzip member
};

}  // namespace enzsplit
