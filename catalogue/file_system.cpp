#include "catalogue/file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace enzsplit {

bool PosixFileSystem::Stopped() const {
  if (breakRequested_ == nullptr || !breakRequested_()) return false;
  errno = EINTR;
  return true;
}

// Makes `call` until it succeeds, fails for another reason than a signal, or the user stops.
template <typename Call>
auto PosixFileSystem::Retried(Call call) const {
  decltype(call()) result = -1;
  do {
    if (Stopped()) return decltype(call()){-1};
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

int PosixFileSystem::OpenForReading(const char* path) {
  return Retried([&] { return ::open(path, O_RDONLY | O_CLOEXEC); });
}

int PosixFileSystem::CreateForWriting(const char* path) {
  return Retried([&] { return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666); });
}

long PosixFileSystem::Read(int fd, char* buffer, std::size_t size) {
  return Retried([&] { return static_cast<long>(::read(fd, buffer, size)); });
}

long PosixFileSystem::Write(int fd, std::string_view bytes) {
  return Retried([&] { return static_cast<long>(::write(fd, bytes.data(), bytes.size())); });
}

int PosixFileSystem::Close(int fd) {
  if (Stopped()) return -1;
  return ::close(fd);
}

}  // namespace enzsplit
