#include "files/file_system.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace enzsplit {
namespace {

FileKind KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return FileKind::Directory;
  if (S_ISLNK(mode)) return FileKind::Link;
  if (S_ISCHR(mode)) return FileKind::CharacterDevice;
  if (S_ISBLK(mode)) return FileKind::BlockDevice;
  if (S_ISFIFO(mode)) return FileKind::Fifo;
  if (S_ISSOCK(mode)) return FileKind::Socket;
  return FileKind::Regular;
}

int Described(int result, const struct stat& from, FileStatus& status) {
  if (result != 0) return result;
  status.kind = KindOf(from.st_mode);
  status.mode = from.st_mode & 07777;
  status.owner = from.st_uid;
  status.group = from.st_gid;
  status.device = from.st_dev;
  status.inode = from.st_ino;
  status.links = from.st_nlink;
  status.size = from.st_size;
  return 0;
}

// Makes `call` again while a signal interrupts it: for the calls that never wait long.
template <typename Call>
auto Restarted(Call call) {
  decltype(call()) result;
  do result = call();
  while (result < 0 && errno == EINTR);
  return result;
}

}  // namespace

int WriteAll(FileSystem& files, int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const long written = files.Write(fd, bytes);
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

bool PosixFileSystem::Stopped() const {
  if (cleaningUp_ || breakRequested_ == nullptr || !breakRequested_()) return false;
  errno = EINTR;
  return true;
}

// Makes `call` until it succeeds, fails for another reason than a signal, or the user stops.
template <typename Call>
auto PosixFileSystem::Retried(Call call) const {
  decltype(call()) result = -1;
  for (;;) {
    if (Stopped()) return decltype(call()){-1};
    result = call();
    if (result >= 0 || errno != EINTR) return result;
    if (catchUp_) catchUp_();
  }
}

int PosixFileSystem::Await(int fd, short events, int timeoutMs) const {
  // The signals the program acts on wait while it looks whether the user asked to stop, and
  // ppoll lets them in only as it starts waiting: a Ctrl-C just before the wait cannot be missed.
  sigset_t acted, previous;
  sigemptyset(&acted);
  for (int signal : {SIGINT, SIGWINCH, SIGCONT}) sigaddset(&acted, signal);
  ::pthread_sigmask(SIG_BLOCK, &acted, &previous);
  // A wait without end looks up every so often: what the program is to catch up with may come
  // without a signal (fg of a job running in the background sends none).
  constexpr int kLookUpMs = 100;
  const int sliceMs = timeoutMs >= 0 ? timeoutMs : kLookUpMs;
  int result;
  for (;;) {
    if (Stopped()) {
      result = -1;
      break;
    }
    pollfd watched = {fd, events, 0};
    const timespec limit = {sliceMs / 1000, (sliceMs % 1000) * 1000000L};
    result = ::ppoll(fd >= 0 ? &watched : nullptr, fd >= 0 ? 1 : 0, &limit, &previous);
    if (result == 0 && timeoutMs < 0) {
      if (catchUp_) catchUp_();
      continue;
    }
    if (result >= 0 || errno != EINTR) break;
    if (catchUp_) catchUp_();
  }
  const int error = errno;
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return result;
}

// Descriptors of FIFOs, terminals and devices are opened non-blocking and every wait on them is
// made in Await, so that no wait can begin just after a Ctrl-C and then last.
int PosixFileSystem::OpenForReading(const char* path) {
  const int fd = Retried([&] { return ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
  struct stat status;
  if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISFIFO(status.st_mode)) return fd;
  // A blocking open waits for a writer. Poll reports nothing on a FIFO that has not had a writer
  // since it was opened, so this waits for one too, and then for its first bytes (which the
  // first read would wait for anyway), or for it to leave without a word.
  if (Await(fd, POLLIN, -1) < 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

int PosixFileSystem::OpenStandardInput() {
  return ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
}

int PosixFileSystem::CreateForWriting(const char* path) {
  return Retried(
      [&] { return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666); });
}

int PosixFileSystem::OpenForWriting(const char* path) {
  constexpr int kReaderLookMs = 50;
  for (;;) {
    const int fd =
        Retried([&] { return ::open(path, O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); });
    struct stat status;
    if (fd >= 0 || errno != ENXIO || ::stat(path, &status) != 0 || !S_ISFIFO(status.st_mode)) {
      return fd;
    }
    // A FIFO without a reader, which a blocking open waits for: nothing tells when one comes,
    // so look again shortly.
    if (Await(-1, 0, kReaderLookMs) < 0) return -1;
  }
}

int PosixFileSystem::OpenForUpdating(const char* path) {
  return Retried([&] { return ::open(path, O_RDWR | O_CLOEXEC | O_NOCTTY); });
}

int PosixFileSystem::CreateNew(const char* path) {
  return Retried(
      [&] { return ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600); });
}

int PosixFileSystem::MakeAnonymous() {
  return ::memfd_create("enz", MFD_CLOEXEC);
}

long PosixFileSystem::Read(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const long n = Retried([&] { return static_cast<long>(::read(fd, buffer, size)); });
    if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return n;
    if (Await(fd, POLLIN, -1) < 0) return -1;
  }
}

long PosixFileSystem::Write(int fd, std::string_view bytes) {
  for (;;) {
    const long n =
        Retried([&] { return static_cast<long>(::write(fd, bytes.data(), bytes.size())); });
    if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return n;
    if (Await(fd, POLLOUT, -1) < 0) return -1;
  }
}

int PosixFileSystem::Seek(int fd, long long offset) {
  return ::lseek(fd, offset, SEEK_SET) < 0 ? -1 : 0;
}

int PosixFileSystem::Truncate(int fd, long long length) {
  return Restarted([&] { return ::ftruncate(fd, length); });
}

int PosixFileSystem::Lock(int fd) {
  return Retried([&] { return ::flock(fd, LOCK_EX); });
}

int PosixFileSystem::TryLock(int fd) {
  return Restarted([&] { return ::flock(fd, LOCK_EX | LOCK_NB); });
}

int PosixFileSystem::Duplicate(int fd) {
  return ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
}

int PosixFileSystem::Sync(int fd) {
  return Restarted([&] { return ::fsync(fd); });
}

int PosixFileSystem::SyncDirectory(const char* path) {
  const int fd = Restarted([&] { return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (fd < 0) return -1;
  const int result = Restarted([&] { return ::fsync(fd); });
  const int savedErrno = errno;
  ::close(fd);
  errno = savedErrno;
  return result;
}

int PosixFileSystem::Close(int fd) {
  if (Stopped()) return -1;
  return ::close(fd);
}

int PosixFileSystem::Status(const char* path, FileStatus& status) {
  struct stat found;
  return Described(::stat(path, &found), found, status);
}

int PosixFileSystem::LinkStatus(const char* path, FileStatus& status) {
  struct stat found;
  return Described(::lstat(path, &found), found, status);
}

int PosixFileSystem::StatusOf(int fd, FileStatus& status) {
  struct stat found;
  return Described(::fstat(fd, &found), found, status);
}

int PosixFileSystem::ReadLink(const char* path, PathBuffer& target) {
  char link[PathBuffer::kCapacity + 1];
  const ssize_t length = ::readlink(path, link, sizeof link);
  if (length < 0) return -1;
  if (static_cast<std::size_t>(length) > PathBuffer::kCapacity) {
    errno = ENAMETOOLONG;
    return -1;
  }
  target.Assign({link, static_cast<std::size_t>(length)});
  return 0;
}

int PosixFileSystem::CheckAccess(const char* path, Access access) {
  return ::faccessat(AT_FDCWD, path, access == Access::Read ? R_OK : W_OK, AT_EACCESS);
}

unsigned PosixFileSystem::UserId() {
  return ::geteuid();
}

namespace {

// Replaces the last six characters of `path` with letters: a name to try.
void PickTemporaryName(PathBuffer& path) {
  static thread_local unsigned long long seed = 0;
  char* const letters = path.data() + path.view().size() - 6;
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // Two runs in one directory at once start apart (the process id, asked once), then each name
  // follows from the last and the clock.
  if (seed == 0) seed = static_cast<unsigned long long>(::getpid()) * 2654435761u;
  seed = seed * 6364136223846793005ull + static_cast<unsigned long long>(now.tv_nsec) + 1;
  for (int k = 0; k < 6; ++k) letters[k] = kLetters[(seed >> (k * 6)) % (sizeof kLetters - 1)];
}

bool IsTemplate(const PathBuffer& path) {
  return path.view().ends_with("XXXXXX");
}

}  // namespace

bool PosixFileSystem::MayNameUnnamedFiles(int fd) {
  if (namingWay_ == NamingWay::Unknown) {
    // linkat(fd, "", ..., AT_EMPTY_PATH) names the file by its descriptor where the system lets
    // the file's opener do so; elsewhere it is refused with ENOENT before the new name is looked
    // at. Asked for "." (a name that always exists), it makes nothing: EEXIST says it may.
    if (::linkat(fd, "", AT_FDCWD, ".", AT_EMPTY_PATH) != 0 && errno == EEXIST) {
      namingWay_ = NamingWay::ByDescriptor;
    } else {
      // Else by the descriptor's name under /proc, when /proc is there (looked at once: a first
      // look at /proc costs tens of ordinary calls).
      namingWay_ = ::access("/proc/self/fd", X_OK) == 0 ? NamingWay::ByProcName : NamingWay::None;
    }
  }
  return namingWay_ != NamingWay::None;
}

int PosixFileSystem::MakeUnnamedTemporary(const PathBuffer& path, unsigned mode) {
  if (namingWay_ != NamingWay::None) {
    const PathBuffer directory(path.Directory());
    const int fd =
        Restarted([&] { return ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode); });
    if (fd >= 0) {
      if (MayNameUnnamedFiles(fd)) return fd;
      ::close(fd);
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      return fd;
    }
  }
  errno = EOPNOTSUPP;
  return -1;
}

int PosixFileSystem::MakeTemporary(PathBuffer& path, unsigned mode) {
  const auto create = [&] {
    return Restarted([&] {
      return ::open(path.data(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    });
  };
  if (!IsTemplate(path)) return create();
  if (mode == 0600) return Restarted([&] { return ::mkostemp(path.data(), O_CLOEXEC); });
  // mkostemp asks for 0600 whatever the directory's default ACL says: a file that is to be as
  // any new file there is made with the mode asked, under a name tried until one is free.
  const PathBuffer pattern = path;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    path = pattern;
    PickTemporaryName(path);
    const int fd = create();
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

int PosixFileSystem::LinkUnnamed(int fd, const char* path) {
  if (namingWay_ == NamingWay::ByDescriptor) {
    return Restarted([&] { return ::linkat(fd, "", AT_FDCWD, path, AT_EMPTY_PATH); });
  }
  char self[32];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  return Restarted([&] { return ::linkat(AT_FDCWD, self, AT_FDCWD, path, AT_SYMLINK_FOLLOW); });
}

int PosixFileSystem::NameTemporary(int fd, PathBuffer& path) {
  if (!IsTemplate(path)) return 0;
  const PathBuffer pattern = path;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    path = pattern;
    PickTemporaryName(path);
    if (LinkUnnamed(fd, path.c_str()) == 0) return 0;
    if (errno != EEXIST) break;
  }
  const int error = errno;
  path = pattern;
  errno = error;
  return -1;
}

int PosixFileSystem::SetOwner(int fd, unsigned owner, unsigned group) {
  return ::fchown(fd, owner, group);
}

int PosixFileSystem::SetMode(int fd, unsigned mode) {
  return ::fchmod(fd, mode);
}

long PosixFileSystem::ListAttributes(const char* path, char* buffer, std::size_t size) {
  return ::listxattr(path, buffer, size);
}

long PosixFileSystem::GetAttribute(const char* path, const char* name, char* buffer,
                                   std::size_t size) {
  return ::getxattr(path, name, buffer, size);
}

int PosixFileSystem::SetAttribute(int fd, const char* name, std::string_view value) {
  return ::fsetxattr(fd, name, value.data(), value.size(), 0);
}

int PosixFileSystem::RemoveAttribute(int fd, const char* name) {
  return ::fremovexattr(fd, name);
}

int PosixFileSystem::Rename(const char* from, const char* to) {
  return ::rename(from, to);
}

int PosixFileSystem::Remove(const char* path) {
  return ::unlink(path);
}

}  // namespace enzsplit
