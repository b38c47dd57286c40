#include "files/file_replacement.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>

namespace enzsplit {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a chain of links
// Short, so that a temporary file can be made beside a file of any name.
constexpr std::string_view kTemporaryName = "enz.XXXXXX";
constexpr std::string_view kAccessAcl = "system.posix_acl_access";

// The extended attributes a replaced file keeps: its access ACL, the user's attributes, and the
// security and trusted ones where the user may set them. "system." ones other than the ACL
// belong to the file system.
bool IsKept(std::string_view name) {
  return name == kAccessAcl || name.starts_with("user.") || name.starts_with("security.") ||
         name.starts_with("trusted.");
}

// Attributes that only a privileged user may set: without them the file is still replaced,
// as cp -a does.
bool MayGoWithout(std::string_view name, int errorNumber) {
  return (name.starts_with("security.") || name.starts_with("trusted.")) &&
         (errorNumber == EPERM || errorNumber == ENOTSUP);
}

bool MeansNoRoomForNames(int errorNumber) {
  return errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS;
}

// A rename the system refuses while the file itself may still be written: a sticky directory
// holding another user's file, a file that is a mount point, or one on another file system.
bool MeansRenameRefused(int errorNumber) {
  return errorNumber == EPERM || errorNumber == EACCES || errorNumber == EBUSY ||
         errorNumber == EXDEV;
}

// Copies everything `from` holds, from where it is read next, into `to`: 0, or an errno.
int CopyContents(FileSystem& files, int from, int to) {
  std::array<char, 8192> buffer;
  for (;;) {
    const long n = files.Read(from, buffer.data(), buffer.size());
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (const int error = WriteAll(files, to, {buffer.data(), static_cast<std::size_t>(n)})) {
      return error;
    }
  }
}

// Reads `size` bytes from the start of `fd` into `into`: 0, or an errno (EIO when the file is
// shorter than it said).
int ReadFromStart(FileSystem& files, int fd, char* into, std::size_t size) {
  if (files.Seek(fd, 0) != 0) return errno;
  for (std::size_t done = 0; done < size;) {
    const long n = files.Read(fd, into + done, size - done);
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

std::string EarlierCopyText(std::string_view copy) {
  const std::string shown(copy);
  return "an earlier run was stopped while writing it in place; the old text it had is in " +
         shown + ", after that file's first line (tail -n +2 " + shown +
         " puts it back); this run keeps a copy of its own";
}

std::string RemovedTemporaryText(std::string_view temporary) {
  return "removed " + std::string(temporary) + ", a temporary file a killed run left behind";
}

std::optional<ReplaceFailure> FileReplacement::Failed(ReplaceStep step) {
  const int errorNumber = errno;
  Abandon();
  return ReplaceFailure{errorNumber, step};
}

std::optional<ReplaceFailure> FileReplacement::FollowLinks(const char* path) {
  if (!target_.Assign(path) || target_.empty()) {
    errno = target_.empty() ? ENOENT : ENAMETOOLONG;
    return Failed(ReplaceStep::Examine);
  }
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    FileStatus status;
    if (files_.LinkStatus(target_.c_str(), status) != 0) {
      if (errno != ENOENT) return Failed(ReplaceStep::Examine);
      existed_ = false;  // a new file, or one a dangling link names: made where it points
      return std::nullopt;
    }
    if (status.kind != FileKind::Link) {
      existed_ = true;
      old_ = status;
      return std::nullopt;
    }
    if (!StepAlongLink()) return Failed(ReplaceStep::Examine);
  }
  errno = ELOOP;
  return Failed(ReplaceStep::Examine);
}

bool FileReplacement::StepAlongLink() {
  PathBuffer link;
  if (files_.ReadLink(target_.c_str(), link) != 0) return false;
  // A relative link is read from the link's own directory.
  if (link.view().starts_with('/') || target_.view().find('/') == std::string_view::npos) {
    target_ = link;
    return true;
  }
  PathBuffer relative(target_.Directory());
  if (!relative.Append("/") || !relative.Append(link.view())) {
    errno = ENAMETOOLONG;
    return false;
  }
  target_ = relative;
  return true;
}

void FileReplacement::BeginOnDescriptor(int fd) {
  Abandon();
  target_.Assign("");
  way_ = Way::DeviceStream;
  fd_ = fd;
}

std::optional<ReplaceFailure> FileReplacement::Begin(const char* path) {
  Abandon();
  keptCopy_.Assign("");
  earlierCopy_.Assign("");
  removedCount_ = 0;
  if (auto failure = FollowLinks(path)) return failure;
  if (existed_ && old_.kind == FileKind::Directory) {
    errno = EISDIR;
    return Failed(ReplaceStep::Examine);
  }
  // A catalogue written over a disk or a partition would destroy it: no file is written there.
  if (existed_ && old_.kind == FileKind::BlockDevice) {
    errno = ENOTBLK;
    return Failed(ReplaceStep::Examine);
  }
  if (existed_ && old_.kind != FileKind::Regular) {
    way_ = Way::IntoDevice;
    fd_ = files_.OpenForWriting(target_.c_str());
    if (fd_ < 0) return Failed(ReplaceStep::Create);
    return std::nullopt;
  }
  // A temporary file a killed run left would stay for ever: nothing else knows it.
  removedCount_ = static_cast<std::size_t>(
      RemoveLeftTemporaries(files_, target_, existed_ ? old_.owner : files_.UserId(), removed_));
  if (existed_) LookForEarlierCopy();
  // A new file is made as any new file in that directory would be (its default ACL, or the
  // umask); one that replaces a file is the user's alone until it has the old one's mode.
  if (auto failure = OpenTemporary(existed_ ? 0600 : 0666)) {
    if (!existed_ || !options_.inPlaceWhenNoTemporary ||
        !MeansNoRoomForNames(failure->errorNumber)) {
      return failure;
    }
    if (files_.CheckAccess(target_.c_str(), Access::Write) != 0) {
      return Failed(ReplaceStep::Create);
    }
    return StageInMemory();
  }
  way_ = Way::Rename;
  if (!existed_) return std::nullopt;
  if (files_.StatusOf(fd_, made_) != 0) return Failed(ReplaceStep::Create);
  // A file its owner made read-only is not written over, as it would not be opened for writing.
  if (!MayWriteOld()) return Failed(ReplaceStep::Examine);
  if (old_.links > 1) way_ = Way::KeepLinks;
  return std::nullopt;
}

void FileReplacement::KeptCopyMark(PathBuffer& mark) const {
  const std::string_view path = target_.view();
  const std::size_t slash = path.rfind('/');
  char inode[64];
  std::snprintf(inode, sizeof inode, " (inode %llu)", old_.inode);
  mark.Assign(kKeptCopyMark);
  if (!mark.Append(slash == std::string_view::npos ? path : path.substr(slash + 1)) ||
      !mark.Append(inode) || !mark.Append(", before a run wrote it in place; it follows\n")) {
    mark.Assign("");
  }
}

void FileReplacement::LookForEarlierCopy() {
  earlierCopy_.Assign("");
  char name[32];
  std::snprintf(name, sizeof name, "/enz-kept.%llu", old_.inode);
  keptCopy_.Assign(target_.Directory());
  if (!keptCopy_.Append(name)) {
    keptCopy_.Assign("");
    return;  // no copy can be made there either
  }
  // A copy is this program's for this file when it is the file's owner's or the user's and its
  // first line says so; any other file of that name (one another user made, say) is passed by.
  FileStatus status;
  if (!IsLeftBeside(files_, keptCopy_.c_str(), old_.owner, status)) return;
  // Its first line names the file by one of its names, which a file of several links has
  // several of: the inode tells the file.
  char inode[96];
  std::snprintf(inode, sizeof inode, " (inode %llu), before a run wrote it in place; it follows\n",
                old_.inode);
  OwnedDescriptor copy(files_, files_.OpenForReading(keptCopy_.c_str()));
  if (copy.get() < 0) return;
  std::array<char, PathBuffer::kCapacity + 128> first;
  std::size_t got = 0;
  while (got < first.size()) {
    const long n = files_.Read(copy.get(), first.data() + got, first.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  std::string_view line(first.data(), got);
  line = line.substr(0, line.find('\n') + 1);
  if (line.starts_with(kKeptCopyMark) && line.ends_with(inode)) earlierCopy_ = keptCopy_;
}

int FileReplacement::CreateKeptCopy() {
  const PathBuffer base = keptCopy_;
  for (int suffix = 0; suffix < 100; ++suffix) {
    if (suffix > 0) {
      char tail[8];
      std::snprintf(tail, sizeof tail, ".%d", suffix);
      keptCopy_ = base;
      if (!keptCopy_.Append(tail)) {
        errno = ENAMETOOLONG;
        return -1;
      }
    }
    const int copy = files_.CreateNew(keptCopy_.c_str());
    if (copy >= 0 || errno != EEXIST) return copy;
  }
  return -1;
}

std::optional<ReplaceFailure> FileReplacement::OpenTemporary(unsigned mode) {
  temporary_.Assign(target_.Directory());
  if (!temporary_.Append("/") || !temporary_.Append(kTemporaryName)) {
    temporary_.Assign("");
    errno = ENAMETOOLONG;
    return Failed(ReplaceStep::Create);
  }
  // A file made without a name needs no watch: nothing of it stays when the program ends, even
  // by kill -9.
  fd_ = files_.MakeUnnamedTemporary(temporary_, mode);
  int errorNumber = errno;
  temporaryNamed_ = false;
  if (fd_ < 0 && errorNumber == EOPNOTSUPP) {
    // Made and watched in one step, so that no signal comes between; locked at once, so that
    // no other run takes it for a killed run's.
    watch_.Hold();
    fd_ = Named([&](bool) { return files_.MakeTemporary(temporary_, mode); });
    errorNumber = errno;
    temporaryNamed_ = fd_ >= 0;
    if (temporaryNamed_) watch_.Watch(temporary_.c_str());
    watch_.Release();
    if (temporaryNamed_ && !LockTemporary(fd_)) return Failed(ReplaceStep::Create);
  }
  if (fd_ < 0) {
    temporary_.Assign("");
    errno = errorNumber;
    return Failed(ReplaceStep::Create);
  }
  return std::nullopt;
}

template <typename Make>
int FileReplacement::Named(Make make) {
  for (int attempt = 0; attempt < kMarkedTemporaryNames; ++attempt) {
    if (!MarkedTemporaryName(target_, attempt, temporary_)) break;
    const int result = make(false);
    if (result >= 0 || errno != EEXIST) return result;
  }
  temporary_.Assign(target_.Directory());
  if (!temporary_.Append("/") || !temporary_.Append(kTemporaryName)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  return make(true);
}

bool FileReplacement::LockTemporary(int fd) {
  return files_.TryLock(fd) == 0 || errno != EWOULDBLOCK;
}

std::optional<ReplaceFailure> FileReplacement::StageInMemory() {
  way_ = Way::InPlace;
  fd_ = files_.MakeAnonymous();
  if (fd_ < 0) return Failed(ReplaceStep::Create);
  return std::nullopt;
}

bool FileReplacement::MayWriteOld() {
  // The temporary file is the user's own: its owner tells who the user is. Root may write any
  // file, and for its owner a file's owner bits decide; anyone else is judged by the system,
  // which knows the user's groups.
  if (made_.owner == 0) return true;
  if (made_.owner == old_.owner) {
    errno = EACCES;
    return (old_.mode & 0200) != 0;
  }
  return files_.CheckAccess(target_.c_str(), Access::Write) == 0;
}

int FileReplacement::CopyAttributes() {
  unsigned mode = old_.mode;
  const FileStatus& made = made_;
  // Owner first: a change of owner clears the set-id bits, which the mode then sets again.
  if ((made.owner != old_.owner || made.group != old_.group) &&
      files_.SetOwner(fd_, old_.owner, old_.group) != 0) {
    if (errno != EPERM) return errno;
    // Not root: the file becomes the user's own, in the old group if the user is in it; it
    // does not keep a set-id bit that would now run as someone else.
    bool sameGroup = made.group == old_.group;
    if (!sameGroup) {
      sameGroup = files_.SetOwner(fd_, made.owner, old_.group) == 0;
      if (!sameGroup && errno != EPERM) return errno;
    }
    if (made.owner != old_.owner) mode &= ~04000u;
    if (!sameGroup) mode &= ~02000u;
  }
  // Most files have no attributes: asking the size first spares them the buffers below.
  const long length = files_.ListAttributes(target_.c_str(), nullptr, 0);
  if (length < 0 && errno != ENOTSUP) return errno;
  // A directory's default ACL gave the temporary file an ACL the old file did not have.
  if (length <= 0 && files_.RemoveAttribute(fd_, kAccessAcl.data()) != 0 && errno != ENODATA &&
      errno != ENOTSUP) {
    return errno;
  }
  if (files_.SetMode(fd_, mode) != 0) return errno;
  return length > 0 ? CopyListedAttributes() : 0;
}

int FileReplacement::CopyListedAttributes() {
  std::array<char, kAttributeBytes> names;
  const long length = files_.ListAttributes(target_.c_str(), names.data(), names.size());
  if (length < 0) return errno;
  bool hasAcl = false;
  std::array<char, kAttributeBytes> value;
  for (std::size_t at = 0; at < static_cast<std::size_t>(length);) {
    const char* name = names.data() + at;
    const std::string_view shown(name);
    at += shown.size() + 1;
    if (!IsKept(shown)) continue;
    hasAcl = hasAcl || shown == kAccessAcl;
    const long size = files_.GetAttribute(target_.c_str(), name, value.data(), value.size());
    if (size < 0) {
      if (errno == ENODATA) continue;  // removed meanwhile
      return errno;
    }
    if (files_.SetAttribute(fd_, name, {value.data(), static_cast<std::size_t>(size)}) != 0 &&
        !MayGoWithout(shown, errno)) {
      return errno;
    }
  }
  if (!hasAcl && files_.RemoveAttribute(fd_, kAccessAcl.data()) != 0 && errno != ENODATA &&
      errno != ENOTSUP) {
    return errno;
  }
  return 0;
}

std::optional<ReplaceFailure> FileReplacement::Commit() {
  switch (way_) {
    case Way::Rename:
      return CommitRenamed();
    case Way::KeepLinks:
      return CommitInPlace(fd_, true);
    case Way::InPlace:
      return CommitInPlace(fd_, false);
    case Way::DeviceStream:
      way_ = Way::None;
      fd_ = -1;  // the program's own descriptor: not closed here
      return std::nullopt;
    case Way::IntoDevice:
    case Way::None:
      break;
  }
  const int fd = fd_;
  fd_ = -1;
  if (files_.Close(fd) != 0) return Failed(ReplaceStep::Close);
  way_ = Way::None;
  return std::nullopt;
}

std::optional<ReplaceFailure> FileReplacement::CommitRenamed() {
  if (existed_) {
    if (const int error = CopyAttributes()) {
      errno = error;
      return Failed(ReplaceStep::Attributes);
    }
  }
  if (options_.sync && files_.Sync(fd_) != 0) return Failed(ReplaceStep::Sync);
  // fd_ is closed, and its close checked, before the file takes a name or the target's place:
  // a second descriptor holds the file, and its lock, until it is in place. With no descriptor
  // to spare, fd_ names the file and is closed just before the rename.
  lockFd_ = files_.Duplicate(fd_);
  const auto closeWritten = [&] {
    const int fd = fd_;
    fd_ = -1;
    return files_.Close(fd) == 0;
  };
  if (lockFd_ >= 0 && !closeWritten()) return Failed(ReplaceStep::Close);
  if (!temporaryNamed_) {
    // Complete: a new file is linked in under its own name, with no name before it; one that
    // replaces a file (or one made meanwhile) gets a name only now, to be renamed over it.
    if (!existed_ && lockFd_ >= 0) {
      if (files_.LinkUnnamed(lockFd_, target_.c_str()) == 0) return Placed();
      if (errno != EEXIST) return Failed(ReplaceStep::Rename);
    }
    if (auto failure = NameUnnamed(lockFd_ >= 0 ? lockFd_ : fd_)) return failure;
  }
  if (fd_ >= 0 && !closeWritten()) return Failed(ReplaceStep::Close);
  // A signal between the rename and Forget finds no temporary file left to remove.
  if (files_.Rename(temporary_.c_str(), target_.c_str()) != 0) {
    if (!existed_ || !MeansRenameRefused(errno)) return Failed(ReplaceStep::Rename);
    const int staged = files_.OpenForReading(temporary_.c_str());
    if (staged < 0) return Failed(ReplaceStep::Rename);
    fd_ = staged;
    return CommitInPlace(staged, true);
  }
  return Placed();
}

std::optional<ReplaceFailure> FileReplacement::NameUnnamed(int holder) {
  // Locked before it has a name: no other run ever finds the name without the lock.
  if (!LockTemporary(holder)) return Failed(ReplaceStep::Rename);
  watch_.Hold();
  const int named = Named([&](bool anyName) {
    return anyName ? files_.NameTemporary(holder, temporary_)
                   : files_.LinkUnnamed(holder, temporary_.c_str());
  });
  const int error = errno;
  if (named == 0) {
    temporaryNamed_ = true;
    watch_.Watch(temporary_.c_str());
  }
  watch_.Release();
  if (named != 0) {
    errno = error;
    return Failed(ReplaceStep::Rename);
  }
  return std::nullopt;
}

std::optional<ReplaceFailure> FileReplacement::Placed() {
  watch_.Forget();
  temporary_.Assign("");
  temporaryNamed_ = false;
  // Its close was checked through fd_ already; this one lets the file and its lock go.
  if (lockFd_ >= 0) files_.Close(lockFd_);
  lockFd_ = -1;
  way_ = Way::None;
  if (options_.sync && files_.SyncDirectory(PathBuffer(target_.Directory()).c_str()) != 0) {
    return ReplaceFailure{errno, ReplaceStep::Sync};
  }
  return std::nullopt;
}

int FileReplacement::WriteKeptCopy(int copy) {
  PathBuffer mark;
  KeptCopyMark(mark);
  int error = WriteAll(files_, copy, mark.view());
  if (error == 0) error = WriteAll(files_, copy, {oldBytes_.data(), oldByteCount_});
  if (error == 0 && files_.Sync(copy) != 0) error = errno;
  if (files_.Close(copy) != 0 && error == 0) error = errno;
  return error;
}

int FileReplacement::PutOldBytesBack(int fd, long long oldLength) {
  if (files_.Seek(fd, 0) != 0) return errno;
  if (const int error = WriteAll(files_, fd, {oldBytes_.data(), oldByteCount_})) return error;
  return files_.Truncate(fd, oldLength) != 0 ? errno : 0;
}

std::optional<ReplaceFailure> FileReplacement::CommitInPlace(int staged, bool copyAside) {
  FileStatus newStatus;
  if (files_.StatusOf(staged, newStatus) != 0) return Failed(ReplaceStep::Overwrite);
  const auto newLength = static_cast<std::size_t>(newStatus.size);
  if (newLength > oldBytes_.size()) {
    errno = EFBIG;
    return Failed(ReplaceStep::Overwrite);
  }
  OwnedDescriptor target(files_, files_.OpenForUpdating(target_.c_str()));
  if (target.get() < 0) return Failed(ReplaceStep::Create);
  // Another run writing the same file in place waits here until this one has finished.
  if (files_.Lock(target.get()) != 0) return Failed(ReplaceStep::Create);
  // Looked for again with the file locked: a copy found now is no running writer's (each
  // removes its copy before it lets the lock go), but a killed one's.
  LookForEarlierCopy();
  InPlaceWrite write{target.get(), newLength, 0, copyAside};
  if (auto failure = ReadOldText(write)) return failure;
  if (auto failure = ArmRestore(write)) return failure;
  ReplaceStep failedStep = ReplaceStep::Overwrite;
  int error = OverwriteWithStaged(staged, write.target, failedStep);
  error = MakeWholeAndDisarm(write, error, failedStep);
  if (error != 0) {
    errno = error;
    return Failed(failedStep);
  }
  if (files_.Close(target.Release()) != 0) return Failed(ReplaceStep::Close);
  Abandon();  // the staged contents and their temporary file are no longer needed
  return std::nullopt;
}

std::optional<ReplaceFailure> FileReplacement::ReadOldText(InPlaceWrite& write) {
  FileStatus oldStatus;
  if (files_.StatusOf(write.target, oldStatus) != 0) return Failed(ReplaceStep::KeepCopy);
  write.oldLength = oldStatus.size;
  // The whole old text is held, so that a signal at any moment, the final cut included, can
  // put it back; the files written in place are small (a catalogue is at most 300 lines).
  if (write.oldLength > static_cast<long long>(oldBytes_.size())) {
    errno = EFBIG;
    return Failed(ReplaceStep::KeepCopy);
  }
  oldByteCount_ = static_cast<std::size_t>(write.oldLength);
  if (const int error = ReadFromStart(files_, write.target, oldBytes_.data(), oldByteCount_)) {
    errno = error;
    return Failed(ReplaceStep::KeepCopy);
  }
  return std::nullopt;
}

std::optional<ReplaceFailure> FileReplacement::ArmRestore(const InPlaceWrite& write) {
  if (write.copyAside && keptCopy_.empty()) {
    errno = ENAMETOOLONG;
    return Failed(ReplaceStep::KeepCopy);
  }
  // From here a signal puts the old text back and removes the kept copy before the program
  // ends. The copy is made and the restore armed together, signals held, so that a signal while
  // the copy is written or synced leaves none behind: until the first new byte the restore
  // writes the same bytes again.
  watch_.Hold();
  const int copy = write.copyAside ? CreateKeptCopy() : -1;
  const int copyError = errno;
  if (!write.copyAside || copy >= 0) {
    watch_.WatchInPlace({write.target, oldBytes_.data(), oldByteCount_, write.oldLength,
                         write.copyAside ? keptCopy_.c_str() : nullptr});
  }
  watch_.Release();
  if (write.copyAside && copy < 0) {
    errno = copyError;
    return Failed(ReplaceStep::KeepCopy);
  }
  if (write.copyAside) {
    if (const int error = WriteKeptCopy(copy)) {
      watch_.Hold();
      DisarmRestore(true);  // the file is as it was: the copy, not made whole, goes
      watch_.Release();
      errno = error;
      return Failed(ReplaceStep::KeepCopy);
    }
  }
  return std::nullopt;
}

int FileReplacement::OverwriteWithStaged(int staged, int target, ReplaceStep& failedStep) {
  int error = 0;
  if (files_.Seek(staged, 0) != 0 || files_.Seek(target, 0) != 0) {
    error = errno;
  } else {
    error = CopyContents(files_, staged, target);
  }
  if (error == 0 && options_.sync && files_.Sync(target) != 0) {
    error = errno;
    failedStep = ReplaceStep::Sync;
  }
  return error;
}

int FileReplacement::MakeWholeAndDisarm(const InPlaceWrite& write, int error,
                                        ReplaceStep& failedStep) {
  // The cut to the new length, its sync and the disarm go together, signals held: no signal
  // finds the file cut and the restore still armed, or the restore gone before the file is
  // whole on the disk.
  files_.SetCleaningUp(true);
  watch_.Hold();
  if (error == 0 && files_.Truncate(write.target, static_cast<long long>(write.newLength)) != 0) {
    error = errno;
  }
  if (error == 0 && options_.sync && write.newLength < static_cast<std::size_t>(write.oldLength) &&
      files_.Sync(write.target) != 0) {
    error = errno;
    failedStep = ReplaceStep::Sync;
  }
  // Now the file holds either the new contents whole or, put back here, the old ones; what a
  // stop interrupted is put right even though the user asked to stop.
  const bool whole = error == 0 || PutOldBytesBack(write.target, write.oldLength) == 0;
  // The copy stays when the file could not be made whole: it is then the only one.
  DisarmRestore(write.copyAside && whole);
  watch_.Release();
  files_.SetCleaningUp(false);
  return error;
}

void FileReplacement::DisarmRestore(bool removeCopy) {
  watch_.Forget();
  if (temporaryNamed_) watch_.Watch(temporary_.c_str());
  if (removeCopy) files_.Remove(keptCopy_.c_str());
}

void FileReplacement::Abandon() {
  if (way_ == Way::None && fd_ < 0 && lockFd_ < 0 && temporary_.empty()) return;
  const int savedErrno = errno;
  files_.SetCleaningUp(true);
  watch_.Hold();
  // The name goes before the file's lock: no other run finds it unlocked.
  if (!temporary_.empty()) {
    if (temporaryNamed_) files_.Remove(temporary_.c_str());
    watch_.Forget();
    temporary_.Assign("");
    temporaryNamed_ = false;
  }
  if (fd_ >= 0 && way_ != Way::DeviceStream) files_.Close(fd_);
  fd_ = -1;
  if (lockFd_ >= 0) files_.Close(lockFd_);
  lockFd_ = -1;
  watch_.Release();
  files_.SetCleaningUp(false);
  way_ = Way::None;
  errno = savedErrno;
}

}  // namespace enzsplit
