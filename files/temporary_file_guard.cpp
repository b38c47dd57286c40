#include "files/temporary_file_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "files/terminating_signals.h"

namespace enzsplit {
namespace {

// Read by signal handlers: the paths are complete before `armed` says so.
char temporaryPath[4096];
char restorePath[4096];
std::atomic<bool> armed{false};
std::atomic<bool> restoring{false};

bool CopyPath(const char* path, char (&into)[4096]) {
  const std::size_t length = std::strlen(path);
  if (length >= sizeof into) return false;
  std::memcpy(into, path, length + 1);
  return true;
}

// Writes the kept copy back into the file written in place, with calls a handler may make.
// The copy stays when that cannot be done whole, so the old contents are never lost.
bool WriteCopyBack() {
  const int from = ::open(temporaryPath, O_RDONLY | O_CLOEXEC);
  if (from < 0) return false;
  const int to = ::open(restorePath, O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
  bool whole = to >= 0;
  char buffer[4096];
  for (long n; whole && (n = ::read(from, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      whole = errno == EINTR;
      continue;
    }
    for (long done = 0; whole && done < n;) {
      const long written = ::write(to, buffer + done, static_cast<std::size_t>(n - done));
      if (written > 0) done += written;
      whole = written > 0 || (written < 0 && errno == EINTR);
    }
  }
  if (to >= 0 && ::close(to) != 0) whole = false;
  ::close(from);
  return whole;
}

extern "C" void CleanUpAndEnd(int signal) {
  CleanUpWatchedFile();
  ResendWithDefaultAction(signal);
}

}  // namespace

void CleanUpWatchedFile() {
  if (!armed.exchange(false)) return;
  const int savedErrno = errno;
  if (!restoring.load() || WriteCopyBack()) ::unlink(temporaryPath);
  errno = savedErrno;
}

void SignalTemporaryFileWatch::Watch(const char* temporary, const char* restoreInto) {
  armed.store(false);
  // No such path can be made anyway; and a copy that cannot be written back is kept.
  if (!CopyPath(temporary, temporaryPath)) return;
  if (restoreInto != nullptr && !CopyPath(restoreInto, restorePath)) return;
  restoring.store(restoreInto != nullptr);
  armed.store(true);
}

void SignalTemporaryFileWatch::Forget() {
  armed.store(false);
}

void SignalTemporaryFileWatch::Hold() {
  const sigset_t set = TerminatingSignalSet();
  ::sigprocmask(SIG_BLOCK, &set, nullptr);
}

void SignalTemporaryFileWatch::Release() {
  const sigset_t set = TerminatingSignalSet();
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void InstallCleanUpHandlers() {
  struct sigaction action {};
  action.sa_handler = CleanUpAndEnd;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  const TerminatingSignalsHeld held;
  ForEachTerminatingSignal([&](int signal) {
    if (signal == SIGXFSZ) {
      ::signal(SIGXFSZ, SIG_IGN);
    } else {
      HandleUnlessIgnored(signal, action);
    }
  });
}

}  // namespace enzsplit
