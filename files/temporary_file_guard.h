#pragma once

#include <cstddef>

namespace enzsplit {

// What a signal puts back into a file that is being written in place: its first bytes as they
// were before, and its old length.
struct InPlaceRestore {
  int fd = -1;  // the file, open for writing
  const char* oldBytes = nullptr;
  std::size_t oldByteCount = 0;
  long long oldLength = 0;
  // A copy of the old contents kept beside the file, removed once the file is whole again;
  // null when there is none.
  const char* keptCopy = nullptr;
};

// What becomes of a temporary file, and of a file being written in place, if a signal ends the
// program meanwhile.
class TemporaryFileWatch {
 public:
  virtual ~TemporaryFileWatch() = default;
  // From now on a signal removes `temporary`.
  virtual void Watch(const char* temporary) = 0;
  // From now on a signal first writes the old bytes back into the file written in place and
  // cuts it to its old length; the kept copy is removed only when that succeeded.
  virtual void WatchInPlace(const InPlaceRestore& restore) = 0;
  // The files are gone, renamed into place or no longer needed: signals leave them alone.
  virtual void Forget() = 0;
  // Signals wait while held (a rename and forgetting its file go together).
  virtual void Hold() = 0;
  virtual void Release() = 0;
};

// The process's own watch, read by signal handlers. One temporary file at a time.
class SignalTemporaryFileWatch final : public TemporaryFileWatch {
 public:
  void Watch(const char* temporary) override;
  void WatchInPlace(const InPlaceRestore& restore) override;
  void Forget() override;
  void Hold() override;
  void Release() override;
};

// For code that runs without signals to fear: tests on the memory file system.
class NoTemporaryFileWatch final : public TemporaryFileWatch {
 public:
  void Watch(const char*) override {}
  void WatchInPlace(const InPlaceRestore&) override {}
  void Forget() override {}
  void Hold() override {}
  void Release() override {}
};

// Puts the watched files right, from a signal handler (async-signal-safe): a file written in
// place gets its old bytes and length back, then the temporary file is removed.
void CleanUpWatchedFile();

}  // namespace enzsplit
