#include "files/file_replacement.h"

#include <array>
#include <cerrno>
#include <string_view>

namespace enzsplit {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a chain of links
// Short, so that a temporary file can be made beside a file of any name.
constexpr std::string_view kTemporaryName = "enz.XXXXXX";

// The extended attributes a replaced file keeps: its access ACL and the user's and security
// attributes; "trusted." ones belong to root's tools, "system." ones other than the ACL to the
// file system.
bool IsKept(std::string_view name) {
  return name == "system.posix_acl_access" || name.starts_with("user.") ||
         name.starts_with("security.");
}

bool MeansNoRoomForNames(int errorNumber) {
  return errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS;
}

// Copies everything `from` holds into `to`, both open: 0, or an errno. A write that stores
// less than it was given with no errno is a full disk.
int CopyContents(FileSystem& files, int from, int to) {
  std::array<char, 8192> buffer;
  for (;;) {
    const long n = files.Read(from, buffer.data(), buffer.size());
    if (n < 0) return errno;
    if (n == 0) return 0;
    std::string_view bytes(buffer.data(), static_cast<std::size_t>(n));
    while (!bytes.empty()) {
      const long written = files.Write(to, bytes);
      if (written < 0) return errno;
      if (written == 0) return ENOSPC;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }
}

}  // namespace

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

std::optional<ReplaceFailure> FileReplacement::Begin(const char* path) {
  Abandon();
  if (auto failure = FollowLinks(path)) return failure;
  if (existed_ && old_.kind == FileKind::Directory) {
    errno = EISDIR;
    return Failed(ReplaceStep::Examine);
  }
  if (existed_ && old_.kind != FileKind::Regular) {
    way_ = Way::Into;
    fd_ = files_.OpenForWriting(target_.c_str());
    if (fd_ < 0) return Failed(ReplaceStep::Create);
    return std::nullopt;
  }
  if (auto failure = OpenTemporary()) {
    if (!options_.inPlaceWhenNoTemporary || !MeansNoRoomForNames(failure->errorNumber)) {
      return failure;
    }
    return OpenInPlace();
  }
  way_ = Way::Rename;
  if (!existed_) return std::nullopt;
  if (files_.StatusOf(fd_, made_) != 0) return Failed(ReplaceStep::Create);
  // A file its owner made read-only is not written over, as it would not be opened for writing.
  if (!MayWriteOld()) return Failed(ReplaceStep::Examine);
  if (old_.links > 1) return KeepCopy();
  return std::nullopt;
}

std::optional<ReplaceFailure> FileReplacement::OpenTemporary() {
  temporary_.Assign(target_.Directory());
  if (!temporary_.Append("/") || !temporary_.Append(kTemporaryName)) {
    temporary_.Assign("");
    errno = ENAMETOOLONG;
    return Failed(ReplaceStep::Create);
  }
  // Made and watched in one step, so that no signal comes between.
  watch_.Hold();
  fd_ = files_.MakeTemporary(temporary_);
  const int errorNumber = errno;
  if (fd_ >= 0) watch_.Watch(temporary_.c_str(), nullptr);
  watch_.Release();
  if (fd_ < 0) {
    temporary_.Assign("");
    errno = errorNumber;
    return Failed(ReplaceStep::Create);
  }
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

std::optional<ReplaceFailure> FileReplacement::OpenInPlace() {
  way_ = Way::InPlace;
  fd_ = files_.CreateForWriting(target_.c_str());
  if (fd_ < 0) return Failed(ReplaceStep::Create);
  return std::nullopt;
}

std::optional<ReplaceFailure> FileReplacement::KeepCopy() {
  way_ = Way::KeepLinks;
  {
    OwnedDescriptor from(files_, files_.OpenForReading(target_.c_str()));
    if (from.get() < 0) return Failed(ReplaceStep::KeepCopy);
    if (const int error = CopyContents(files_, from.get(), fd_)) {
      errno = error;
      return Failed(ReplaceStep::KeepCopy);
    }
  }
  const int copy = fd_;
  fd_ = -1;
  if (files_.Close(copy) != 0) return Failed(ReplaceStep::KeepCopy);
  // From here a signal writes the copy back before removing it.
  watch_.Watch(temporary_.c_str(), target_.c_str());
  fd_ = files_.CreateForWriting(target_.c_str());
  if (fd_ < 0) return Failed(ReplaceStep::Create);
  truncated_ = true;
  return std::nullopt;
}

int FileReplacement::CopyAttributes() {
  unsigned mode = existed_ ? old_.mode : files_.NewFileMode();
  if (existed_) {
    const FileStatus& made = made_;
    // Owner first: a change of owner clears the set-id bits, which the mode then sets again.
    if ((made.owner != old_.owner || made.group != old_.group) &&
        files_.SetOwner(fd_, old_.owner, old_.group) != 0) {
      if (errno != EPERM) return errno;
      // Not root: the file becomes the user's own, in the old group if the user is in it; it
      // does not keep set-id bits that would now run as someone else.
      if (made.group != old_.group && files_.SetOwner(fd_, made.owner, old_.group) != 0 &&
          errno != EPERM) {
        return errno;
      }
      mode &= ~06000u;
    }
  }
  if (files_.SetMode(fd_, mode) != 0) return errno;
  if (!existed_) return 0;
  // Most files have no attributes: asking the size first spares them the buffers below.
  const long length = files_.ListAttributes(target_.c_str(), nullptr, 0);
  if (length < 0) return errno == ENOTSUP ? 0 : errno;
  return length == 0 ? 0 : CopyListedAttributes();
}

int FileReplacement::CopyListedAttributes() {
  std::array<char, kAttributeBytes> names;
  const long length = files_.ListAttributes(target_.c_str(), names.data(), names.size());
  if (length < 0) return errno;
  std::array<char, kAttributeBytes> value;
  for (std::size_t at = 0; at < static_cast<std::size_t>(length);) {
    const char* name = names.data() + at;
    const std::string_view shown(name);
    at += shown.size() + 1;
    if (!IsKept(shown)) continue;
    const long size = files_.GetAttribute(target_.c_str(), name, value.data(), value.size());
    if (size < 0) {
      if (errno == ENODATA) continue;  // removed meanwhile
      return errno;
    }
    if (files_.SetAttribute(fd_, name, {value.data(), static_cast<std::size_t>(size)}) != 0) {
      return errno;
    }
  }
  return 0;
}

std::optional<ReplaceFailure> FileReplacement::Commit() {
  if (way_ == Way::Rename) {
    if (const int error = CopyAttributes()) {
      errno = error;
      return Failed(ReplaceStep::Attributes);
    }
  }
  const bool syncs = options_.sync && way_ != Way::Into;  // a device or FIFO has no disk copy
  if (syncs && files_.Sync(fd_) != 0) return Failed(ReplaceStep::Sync);
  const int fd = fd_;
  fd_ = -1;
  if (files_.Close(fd) != 0) return Failed(ReplaceStep::Close);

  if (way_ == Way::Rename) {
    // A signal between the rename and Forget finds no temporary file left to remove.
    if (files_.Rename(temporary_.c_str(), target_.c_str()) != 0) {
      return Failed(ReplaceStep::Rename);
    }
    watch_.Forget();
    temporary_.Assign("");
  } else if (way_ == Way::KeepLinks) {
    watch_.Forget();
    files_.Remove(temporary_.c_str());
    temporary_.Assign("");
  }
  way_ = Way::None;
  return std::nullopt;
}

int FileReplacement::WriteCopyBack() {
  OwnedDescriptor from(files_, files_.OpenForReading(temporary_.c_str()));
  if (from.get() < 0) return errno;
  const int to = files_.CreateForWriting(target_.c_str());
  if (to < 0) return errno;
  int error = CopyContents(files_, from.get(), to);
  if (files_.Close(to) != 0 && error == 0) error = errno;
  return error;
}

void FileReplacement::Abandon() {
  if (way_ == Way::None && fd_ < 0 && temporary_.empty()) return;
  const int savedErrno = errno;
  // What a stop interrupted is put right even though the user asked to stop.
  files_.SetCleaningUp(true);
  watch_.Hold();
  if (fd_ >= 0) files_.Close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) {
    // The copy of a file written in place stays if it cannot be written back whole.
    const bool keep = way_ == Way::KeepLinks && truncated_ && WriteCopyBack() != 0;
    if (!keep) files_.Remove(temporary_.c_str());
    watch_.Forget();
    temporary_.Assign("");
  }
  watch_.Release();
  files_.SetCleaningUp(false);
  way_ = Way::None;
  truncated_ = false;
  errno = savedErrno;
}

}  // namespace enzsplit
