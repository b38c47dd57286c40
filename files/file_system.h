#pragma once

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "files/path_buffer.h"

namespace enzsplit {

// What a path names.
enum class FileKind : std::uint8_t {
  Regular,
  Directory,
  Link,
  CharacterDevice,  // terminals among them
  BlockDevice,
  Fifo,
  Socket,
};

struct FileStatus {
  FileKind kind = FileKind::Regular;
  unsigned mode = 0;  // permission, set-id and sticky bits (07777)
  unsigned owner = 0;
  unsigned group = 0;
  unsigned long long device = 0;
  unsigned long long inode = 0;
  unsigned long links = 1;  // hard links to the file
  long long size = 0;

  bool SameFileAs(const FileStatus& other) const {
    return device == other.device && inode == other.inode;
  }
};

enum class Access : std::uint8_t { Read, Write };

// Largest list of extended attribute names, and largest value, that the system hands out.
inline constexpr std::size_t kAttributeBytes = 65536;

// Every file operation both programs make, as a seam: the programs use the POSIX one, tests and
// the fuzzer an in-memory one. Each returns what the POSIX call returns (a descriptor, a byte
// count, 0) or -1 with errno telling why it failed.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int OpenForReading(const char* path) = 0;
  // A descriptor of its own for what the program's standard input reads: a copy of descriptor
  // 0, so a pipe, a socket or another user's pipe is read where reopening /dev/stdin fails.
  virtual int OpenStandardInput() = 0;
  // Creates the file, or empties one that is there.
  virtual int CreateForWriting(const char* path) = 0;
  // Opens what is there (a device, a FIFO, a terminal) for writing, neither creating nor
  // emptying it.
  virtual int OpenForWriting(const char* path) = 0;
  // Opens a file that is there for reading and writing, neither creating nor emptying it.
  virtual int OpenForUpdating(const char* path) = 0;
  // Makes a new file that only its owner may read and write; EEXIST when the name is taken.
  virtual int CreateNew(const char* path) = 0;
  // A file with no name, in memory, for contents that have nowhere else to wait.
  virtual int MakeAnonymous() = 0;
  virtual long Read(int fd, char* buffer, std::size_t size) = 0;
  virtual long Write(int fd, std::string_view bytes) = 0;
  // Where the next read or write of `fd` starts, counted from the file's start.
  virtual int Seek(int fd, long long offset) = 0;
  // Cuts the file to `length` bytes.
  virtual int Truncate(int fd, long long length) = 0;
  // Waits until no other program holds the file's lock, then holds it until `fd` is closed:
  // two programs writing the same file in place take turns.
  virtual int Lock(int fd) = 0;
  // Takes the file's lock as Lock does, but without waiting: EWOULDBLOCK when another program
  // holds it.
  virtual int TryLock(int fd) = 0;
  // A second descriptor of the same open file: it shares the first one's lock, which lasts
  // until both are closed.
  virtual int Duplicate(int fd) = 0;
  // Puts what was written on the disk.
  virtual int Sync(int fd) = 0;
  // Puts the names in the directory (a rename into it) on the disk.
  virtual int SyncDirectory(const char* path) = 0;
  virtual int Close(int fd) = 0;

  // What is at `path`, links followed.
  virtual int Status(const char* path, FileStatus& status) = 0;
  // What is at `path`: a link is described, not followed.
  virtual int LinkStatus(const char* path, FileStatus& status) = 0;
  virtual int StatusOf(int fd, FileStatus& status) = 0;
  // What the symbolic link `path` names (ENAMETOOLONG when that does not fit).
  virtual int ReadLink(const char* path, PathBuffer& target) = 0;
  // Whether the program may read or write `path`, as its effective user.
  virtual int CheckAccess(const char* path, Access access) = 0;
  // The program's effective user.
  virtual unsigned UserId() = 0;

  // Makes a new empty file without a name in the directory of `path`: a program killed before
  // NameTemporary leaves nothing of it behind. A descriptor for reading and writing, or -1 with
  // EOPNOTSUPP where the file system has no such files or the system could not name it later.
  // `mode` is asked as a new file's mode is: less the umask, or as the directory's default ACL
  // says.
  virtual int MakeUnnamedTemporary(const PathBuffer& path, unsigned mode) = 0;
  // Makes a new empty file at `path` (EEXIST when the name is taken), or, where its last six
  // characters are "XXXXXX", under a unique name made by replacing them: `path` names the file.
  // A descriptor for reading and writing; `mode` as above.
  virtual int MakeTemporary(PathBuffer& path, unsigned mode = 0600) = 0;
  // Gives a file MakeUnnamedTemporary made the name `path`, in one step: EEXIST when the name is
  // taken (an existing file is never replaced). 0, or -1 with errno.
  virtual int LinkUnnamed(int fd, const char* path) = 0;
  // Gives a file MakeUnnamedTemporary made a unique name by `path`'s rule (its last six
  // characters "XXXXXX"); `path` then names it. Nothing to do for a file named already. 0, or -1
  // with errno.
  virtual int NameTemporary(int fd, PathBuffer& path) = 0;
  virtual int SetOwner(int fd, unsigned owner, unsigned group) = 0;
  virtual int SetMode(int fd, unsigned mode) = 0;
  // The names of the extended attributes of `path` (links followed), each ended by a NUL: the
  // byte count, ERANGE when `buffer` is too small.
  virtual long ListAttributes(const char* path, char* buffer, std::size_t size) = 0;
  // The value of one attribute: the byte count, ENODATA when there is none.
  virtual long GetAttribute(const char* path, const char* name, char* buffer, std::size_t size) = 0;
  virtual int SetAttribute(int fd, const char* name, std::string_view value) = 0;
  virtual int RemoveAttribute(int fd, const char* name) = 0;
  // Puts `from` in the place of `to` in one step; a link at `to` is replaced, not followed.
  virtual int Rename(const char* from, const char* to) = 0;
  virtual int Remove(const char* path) = 0;

  // While on, calls are made even after the user asked to stop: putting back what a stopped run
  // left half-done must not itself be given up.
  virtual void SetCleaningUp(bool) {}
  // Whether a descriptor may be read in a thread of its own while the program's thread makes
  // other calls (a compressed input is decompressed ahead so).
  virtual bool ReadsInAnyThread() const { return false; }
};

// Writes all of `bytes` to `fd`: 0, or an errno. A write that stores part of its bytes is
// followed by one for the rest, which tells what stopped it (a file-size limit, a full disk);
// one that stores nothing with no errno is a full disk.
int WriteAll(FileSystem& files, int fd, std::string_view bytes);

// Says whether the user asked the program to stop (Ctrl-C). Null means never.
using BreakCheck = bool (*)();

// The real files. A call interrupted by a signal is made again, unless `breakRequested` says the
// user asked to stop: then that call, and every call after it, fails with EINTR at once, so a
// blocked open or read (a FIFO, a terminal) cannot keep the program from ending. Before it is
// made again, the caught-up action (SetCatchUp) lets the program do what the signal asked for
// meanwhile, such as drawing its screen again after a resize or a resume.
class PosixFileSystem final : public FileSystem {
 public:
  explicit PosixFileSystem(BreakCheck breakRequested = nullptr) : breakRequested_(breakRequested) {}

  void SetCatchUp(std::function<void()> catchUp) { catchUp_ = std::move(catchUp); }

  int OpenForReading(const char* path) override;
  int OpenStandardInput() override;
  int CreateForWriting(const char* path) override;
  int OpenForWriting(const char* path) override;
  int OpenForUpdating(const char* path) override;
  int CreateNew(const char* path) override;
  int MakeAnonymous() override;
  long Read(int fd, char* buffer, std::size_t size) override;
  long Write(int fd, std::string_view bytes) override;
  int Seek(int fd, long long offset) override;
  int Truncate(int fd, long long length) override;
  int Lock(int fd) override;
  int TryLock(int fd) override;
  int Duplicate(int fd) override;
  int Sync(int fd) override;
  int SyncDirectory(const char* path) override;
  // Not made again on EINTR: on Linux the descriptor is released either way.
  int Close(int fd) override;
  int Status(const char* path, FileStatus& status) override;
  int LinkStatus(const char* path, FileStatus& status) override;
  int StatusOf(int fd, FileStatus& status) override;
  int ReadLink(const char* path, PathBuffer& target) override;
  int CheckAccess(const char* path, Access access) override;
  unsigned UserId() override;
  int MakeUnnamedTemporary(const PathBuffer& path, unsigned mode) override;
  int MakeTemporary(PathBuffer& path, unsigned mode) override;
  int LinkUnnamed(int fd, const char* path) override;
  int NameTemporary(int fd, PathBuffer& path) override;
  int SetOwner(int fd, unsigned owner, unsigned group) override;
  int SetMode(int fd, unsigned mode) override;
  long ListAttributes(const char* path, char* buffer, std::size_t size) override;
  long GetAttribute(const char* path, const char* name, char* buffer, std::size_t size) override;
  int SetAttribute(int fd, const char* name, std::string_view value) override;
  int RemoveAttribute(int fd, const char* name) override;
  int Rename(const char* from, const char* to) override;
  int Remove(const char* path) override;
  void SetCleaningUp(bool on) override { cleaningUp_ = on; }
  // Each call is the system's, which any thread may make; a reading thread waits for no signal.
  bool ReadsInAnyThread() const override { return true; }

 private:
  bool Stopped() const;
  // Waits until `fd` is ready for `events` (none: only the time), or `timeoutMs` has passed (-1:
  // no limit). What poll returns; -1 with EINTR when the user asked to stop.
  int Await(int fd, short events, int timeoutMs) const;
  template <typename Call>
  auto Retried(Call call) const;

  BreakCheck breakRequested_;
  std::function<void()> catchUp_;
  std::atomic<bool> cleaningUp_ = false;
  // How a file made without a name is given one: found with the first such file.
  enum class NamingWay { Unknown, ByDescriptor, ByProcName, None };
  bool MayNameUnnamedFiles(int fd);
  NamingWay namingWay_ = NamingWay::Unknown;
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
