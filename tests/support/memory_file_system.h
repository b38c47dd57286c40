#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"

namespace enzsplit {

// Files held in memory, for tests and the fuzzer: the calls and results of the POSIX file
// system (descriptors, short reads at the end, errno, links, modes, owners, extended attributes)
// without touching a disk. Paths are taken as written, "./" in front dropped; "." is the
// working directory and always there.
class MemoryFileSystem : public FileSystem {
 public:
  // Every call, to name one that is to fail.
  enum class Call {
    OpenForReading,
    OpenStandardInput,
    CreateForWriting,
    OpenForWriting,
    OpenForUpdating,
    CreateNew,
    MakeAnonymous,
    Read,
    Write,
    Seek,
    Truncate,
    Lock,
    TryLock,
    Duplicate,
    Sync,
    SyncDirectory,
    Close,
    Status,
    LinkStatus,
    StatusOf,
    ReadLink,
    CheckAccess,
    MakeUnnamedTemporary,
    MakeTemporary,
    LinkUnnamed,
    NameTemporary,
    SetOwner,
    SetMode,
    ListAttributes,
    GetAttribute,
    SetAttribute,
    RemoveAttribute,
    Rename,
    Remove,
  };
  // What a device does with what is written to it; a terminal's typed bytes are read once.
  enum class Device { Null, Full, Disk, Terminal };

  MemoryFileSystem();

  // Setting up a tree.
  void SetFile(const std::string& path, std::string contents);
  void SetFile(const std::string& path, std::string contents, unsigned mode, unsigned owner,
               unsigned group);
  void AddDirectory(const std::string& path, bool writable = true);
  void AddLink(const std::string& path, const std::string& target);
  void AddHardLink(const std::string& existing, const std::string& path);
  void AddDevice(const std::string& path, Device device, std::string typed = {});
  // A FIFO holding `waiting`: bytes read from it are gone, as from a pipe.
  void AddFifo(const std::string& path, std::string waiting = {});
  void SetAttributeOf(const std::string& path, const std::string& name, std::string value);

  // The program's user: its owner and group, and whether it may do what root may.
  void SetUser(unsigned owner, unsigned group, bool privileged);
  void SetCreationMask(unsigned mask) { creationMask_ = mask; }
  // Whether files may be made without a name (MakeUnnamedTemporary), as on Linux's own file
  // systems; by default every file has a name from the start, as on one without such files.
  void SetUnnamedTemporaries(bool on) { unnamedTemporaries_ = on; }
  // A read hands out at most this many bytes, as a pipe or a slow device may (0: no limit).
  void SetReadLimit(std::size_t bytes) { readLimit_ = bytes; }
  // Every call made so far, in order, to check that one came before another.
  const std::vector<Call>& Calls() const { return calls_; }

  // Room for the contents of all regular files together (a FIFO's bytes are in a pipe, not on
  // the disk): a write past it stores what fits, and one with no room at all fails with ENOSPC.
  void SetCapacity(std::size_t bytes) { capacity_ = bytes; }
  // The call after `skip` more of that kind fails with `errorNumber`, once.
  void FailCall(Call call, int errorNumber, int skip = 0);

  // Looking at the result. File and Attributes follow links; null or empty when there is none.
  const std::string* File(const std::string& path) const;
  std::map<std::string, std::string> Attributes(const std::string& path) const;
  // Every path in the tree, in order: a file left behind shows here.
  std::vector<std::string> Paths() const;
  // Descriptors still open, to check that nothing was left open.
  int OpenCount() const;
  // Status as a test wants it: whatever is at the path, links followed or not.
  std::optional<FileStatus> StatusAt(const std::string& path, bool followLinks = true) const;

  int OpenForReading(const char* path) override;
  // Standard input is what the tree holds at "/dev/stdin" (a FIFO for a pipe).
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
  // A lock another open file holds fails with EDEADLK: nothing here can wait for it.
  int Lock(int fd) override;
  int TryLock(int fd) override;
  // The copy shares the lock, not the place where the next read or write starts.
  int Duplicate(int fd) override;
  int Sync(int fd) override;
  int SyncDirectory(const char* path) override;
  int Close(int fd) override;
  int Status(const char* path, FileStatus& status) override;
  int LinkStatus(const char* path, FileStatus& status) override;
  int StatusOf(int fd, FileStatus& status) override;
  int ReadLink(const char* path, PathBuffer& target) override;
  int CheckAccess(const char* path, Access access) override;
  unsigned UserId() override { return user_; }
  // EOPNOTSUPP unless SetUnnamedTemporaries.
  int MakeUnnamedTemporary(const PathBuffer& path, unsigned mode) override;
  // A directory's "system.posix_acl_default" attribute becomes the new file's access ACL, and
  // the umask is then not applied, as Linux does.
  int MakeTemporary(PathBuffer& path, unsigned mode) override;
  int LinkUnnamed(int fd, const char* path) override;
  // Nothing to do for a file that has a name.
  int NameTemporary(int fd, PathBuffer& path) override;
  int SetOwner(int fd, unsigned owner, unsigned group) override;
  int SetMode(int fd, unsigned mode) override;
  long ListAttributes(const char* path, char* buffer, std::size_t size) override;
  long GetAttribute(const char* path, const char* name, char* buffer, std::size_t size) override;
  int SetAttribute(int fd, const char* name, std::string_view value) override;
  int RemoveAttribute(int fd, const char* name) override;
  int Rename(const char* from, const char* to) override;
  int Remove(const char* path) override;

 private:
  struct Node {
    FileKind kind = FileKind::Regular;
    std::string contents;  // a file's bytes; a link's target
    unsigned mode = 0644;
    unsigned owner = 0;
    unsigned group = 0;
    unsigned long long inode = 0;
    Device device = Device::Null;
    bool writable = true;    // a directory that may take new names
    bool anonymous = false;  // in memory, not on the disk (MakeAnonymous)
    std::map<std::string, std::string> attributes;
    std::weak_ptr<const int> lockHolder;  // the open file holding its lock, while one does
  };
  struct OpenFile {
    std::shared_ptr<Node> node;
    std::size_t position = 0;
    bool writing = false;
    bool reading = !writing;
    // Shared by a descriptor and its copies: the lock lasts while one of them is open.
    std::shared_ptr<const int> description = std::make_shared<const int>(0);
  };

  bool Fails(Call call);
  // The mode a new file gets: 0666 less the creation mask.
  unsigned NewFileMode() const { return 0666 & ~creationMask_; }
  std::shared_ptr<Node> NewNode(FileKind kind, unsigned mode);
  // A new regular file in the directory of `path`, with `mode` as a new file gets it there.
  std::shared_ptr<Node> NewFileIn(const std::string& path, unsigned mode);
  // `pattern` with its last six characters made into a number no file's name has.
  std::string UniqueName(std::string pattern);
  // Whether `node` has a name in the tree.
  bool Named(const Node& node) const;
  // Takes the lock of the file behind `fd` for it: 0, or -1 with `heldError` when another open
  // file holds it.
  int TakeLock(int fd, int heldError);
  // The path with its links followed (the last one too when `followLast`); errno on failure.
  std::optional<std::string> Resolved(std::string path, bool followLast) const;
  std::shared_ptr<Node> Find(const std::string& path, bool followLast) const;
  // Whether a new name may be made in the directory of `path`; sets errno when not.
  bool MayAddTo(const std::string& path) const;
  // The open file behind `fd`; null, with errno EBADF, when there is none.
  OpenFile* Lookup(int fd);
  int Add(OpenFile file);
  std::size_t Used() const;
  FileStatus Describe(const Node& node) const;

  std::map<std::string, std::shared_ptr<Node>, std::less<>> nodes_;
  std::vector<std::optional<OpenFile>> open_;
  std::vector<std::pair<Call, std::pair<int, int>>> faults_;  // call, (skip, errno)
  std::vector<Call> calls_;
  std::size_t readLimit_ = 0;
  std::size_t capacity_ = 0;  // 0: no limit
  unsigned creationMask_ = 022;
  unsigned user_ = 0;
  unsigned userGroup_ = 0;
  bool privileged_ = true;
  unsigned long long nextInode_ = 1;
  unsigned temporaries_ = 0;
  bool unnamedTemporaries_ = false;
};

}  // namespace enzsplit
