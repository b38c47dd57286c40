#pragma once

namespace enzsplit {

// What becomes of a temporary file if a signal ends the program while it exists.
class TemporaryFileWatch {
 public:
  virtual ~TemporaryFileWatch() = default;
  // From now on a signal removes `temporary`; with `restoreInto`, it first writes the temporary
  // file's contents back into that file (a copy kept aside while the file is written in place).
  virtual void Watch(const char* temporary, const char* restoreInto) = 0;
  // The file is gone, renamed into place or no longer needed: signals leave it alone.
  virtual void Forget() = 0;
  // Signals wait while held (a rename and forgetting its file go together).
  virtual void Hold() = 0;
  virtual void Release() = 0;
};

// The process's own watch, read by signal handlers. One temporary file at a time.
class SignalTemporaryFileWatch final : public TemporaryFileWatch {
 public:
  void Watch(const char* temporary, const char* restoreInto) override;
  void Forget() override;
  void Hold() override;
  void Release() override;
};

// For code that runs without signals to fear: tests on the memory file system.
class NoTemporaryFileWatch final : public TemporaryFileWatch {
 public:
  void Watch(const char*, const char*) override {}
  void Forget() override {}
  void Hold() override {}
  void Release() override {}
};

// Puts the watched file right, from a signal handler (async-signal-safe): the copy written back
// if there is one, then the temporary file removed.
void CleanUpWatchedFile();

// For a program without handlers of its own: every signal whose default ends the process, and
// that was not ignored at start, cleans up the watched file and then ends the process as that
// signal would. SIGXFSZ is ignored instead, so that a file-size limit fails the write (EFBIG) and
// is reported like any other write failure.
void InstallCleanUpHandlers();

}  // namespace enzsplit
