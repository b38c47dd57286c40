#include "catalogue/posix_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace enzsplit {

int OpenForReading(const char* path) {
  int fd;
  do fd = ::open(path, O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  return fd;
}

int CreateForWriting(const char* path) {
  int fd;
  do fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  return fd;
}

long ReadSome(int fd, char* buffer, std::size_t size) {
  long n;
  do n = ::read(fd, buffer, size);
  while (n < 0 && errno == EINTR);
  return n;
}

long WriteSome(int fd, std::string_view bytes) {
  long n;
  do n = ::write(fd, bytes.data(), bytes.size());
  while (n < 0 && errno == EINTR);
  return n;
}

// close() is not retried on EINTR: on Linux the descriptor is released either way.
int CloseFile(int fd) {
  return ::close(fd);
}

OwnedDescriptor::~OwnedDescriptor() {
  Reset(-1);
}

void OwnedDescriptor::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

}  // namespace enzsplit
