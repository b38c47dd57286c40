#pragma once

#include <cstddef>
#include <string_view>

namespace enzsplit {

// Thin wrappers over the POSIX calls that retry on EINTR. Each returns the call's result;
// errno tells why a call failed.
int OpenForReading(const char* path);
int CreateForWriting(const char* path);
long ReadSome(int fd, char* buffer, std::size_t size);
long WriteSome(int fd, std::string_view bytes);
int CloseFile(int fd);

// Owns a descriptor and closes it when dropped, ignoring the outcome; used only on paths that
// already end the run, so nothing is reported or flushed there.
class OwnedDescriptor {
 public:
  OwnedDescriptor() = default;
  explicit OwnedDescriptor(int fd) : fd_(fd) {}
  OwnedDescriptor(const OwnedDescriptor&) = delete;
  OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
  ~OwnedDescriptor();

  int get() const { return fd_; }
  void Reset(int fd);
  // Gives up ownership, for a close whose outcome the caller tests.
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

}  // namespace enzsplit
