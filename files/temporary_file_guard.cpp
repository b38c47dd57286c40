#include "files/temporary_file_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "files/terminating_signals.h"

namespace enzsplit {
namespace {

// Read by signal handlers: everything is filled in before the flag that says so is set.
char temporaryPath[4096];
std::atomic<bool> temporaryArmed{false};
InPlaceRestore restore;
char keptCopyPath[4096];
std::atomic<bool> restoreArmed{false};

bool CopyPath(const char* path, char (&into)[4096]) {
  const std::size_t length = std::strlen(path);
  if (length >= sizeof into) return false;
  std::memcpy(into, path, length + 1);
  return true;
}

// Writes the old bytes back over the start of the file and cuts it to its old length, with
// calls a handler may make: true when the file is whole again.
bool WriteOldBytesBack() {
  for (std::size_t done = 0; done < restore.oldByteCount;) {
    const long written = ::pwrite(restore.fd, restore.oldBytes + done, restore.oldByteCount - done,
                                  static_cast<off_t>(done));
    if (written > 0) {
      done += static_cast<std::size_t>(written);
    } else if (written == 0 || errno != EINTR) {
      return false;
    }
  }
  while (::ftruncate(restore.fd, restore.oldLength) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

void CleanUpWatchedFile() {
  const int savedErrno = errno;
  if (restoreArmed.exchange(false)) {
    // The kept copy stays when the file could not be made whole: it is then the only one.
    if (WriteOldBytesBack() && keptCopyPath[0] != '\0') ::unlink(keptCopyPath);
  }
  if (temporaryArmed.exchange(false)) ::unlink(temporaryPath);
  errno = savedErrno;
}

void SignalTemporaryFileWatch::Watch(const char* temporary) {
  temporaryArmed.store(false);
  // No such path can be made anyway.
  if (!CopyPath(temporary, temporaryPath)) return;
  temporaryArmed.store(true);
}

void SignalTemporaryFileWatch::WatchInPlace(const InPlaceRestore& what) {
  restoreArmed.store(false);
  keptCopyPath[0] = '\0';
  if (what.keptCopy != nullptr && !CopyPath(what.keptCopy, keptCopyPath)) keptCopyPath[0] = '\0';
  restore = what;
  restoreArmed.store(true);
}

void SignalTemporaryFileWatch::Forget() {
  restoreArmed.store(false);
  temporaryArmed.store(false);
}

void SignalTemporaryFileWatch::Hold() {
  const sigset_t set = TerminatingSignalSet();
  ::sigprocmask(SIG_BLOCK, &set, nullptr);
}

void SignalTemporaryFileWatch::Release() {
  const sigset_t set = TerminatingSignalSet();
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace enzsplit
