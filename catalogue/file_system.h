#pragma once

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace enzsplit {

// The file operations the conversion makes, as a seam: the program uses the POSIX one, tests
// and the fuzzer an in-memory one. Each returns what the POSIX call returns (a descriptor, a
// byte count, 0) or -1 with errno telling why it failed.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int OpenForReading(const char* path) = 0;
  // Creates the file, or empties one that is there.
  virtual int CreateForWriting(const char* path) = 0;
  virtual long Read(int fd, char* buffer, std::size_t size) = 0;
  virtual long Write(int fd, std::string_view bytes) = 0;
  virtual int Close(int fd) = 0;
};

// Says whether the user asked the program to stop (Ctrl-C). Null means never.
using BreakCheck = bool (*)();

// The real files. A call interrupted by a signal is made again, unless `breakRequested` says the
// user asked to stop: then that call, and every call after it, fails with EINTR at once, so a
// blocked open or read (a FIFO, a terminal) cannot keep the program from ending.
class PosixFileSystem final : public FileSystem {
 public:
  explicit PosixFileSystem(BreakCheck breakRequested = nullptr) : breakRequested_(breakRequested) {}

  int OpenForReading(const char* path) override;
  int CreateForWriting(const char* path) override;
  long Read(int fd, char* buffer, std::size_t size) override;
  long Write(int fd, std::string_view bytes) override;
  // Not made again on EINTR: on Linux the descriptor is released either way.
  int Close(int fd) override;

 private:
  bool Stopped() const;
  template <typename Call>
  auto Retried(Call call) const;

  BreakCheck breakRequested_;
};

// True when a failure's errno says the operation was given up because the user asked to stop.
constexpr bool IsBreakError(int errorNumber) {
  return errorNumber == EINTR;
}

// Owns a descriptor and closes it when dropped, ignoring the outcome; used only on paths that
// already end the run, so nothing is reported or flushed there.
class OwnedDescriptor {
 public:
  OwnedDescriptor(FileSystem& files, int fd) : files_(&files), fd_(fd) {}
  OwnedDescriptor(const OwnedDescriptor&) = delete;
  OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
  ~OwnedDescriptor() { Reset(-1); }

  // Takes `fd`, closing the one held before.
  void Reset(int fd) {
    if (fd_ >= 0) files_->Close(fd_);
    fd_ = fd;
  }

  int get() const { return fd_; }
  // Gives up ownership, for a close whose outcome the caller tests.
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  FileSystem* files_;
  int fd_;
};

}  // namespace enzsplit
