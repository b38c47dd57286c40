#pragma once

#include <cstdint>
#include <optional>

#include "files/file_system.h"
#include "files/path_buffer.h"
#include "files/temporary_file_guard.h"

namespace enzsplit {

// The steps of replacing a file, so that a report can say which one failed.
enum class ReplaceStep : std::uint8_t {
  Examine,     // looking at what the path names, its links followed
  Create,      // making the temporary file, or opening the file itself
  KeepCopy,    // copying aside the old contents of a file written in place
  Attributes,  // owner, mode, ACL and extended attributes onto the new file
  Sync,
  Close,
  Rename,
};

struct ReplaceFailure {
  int errorNumber;
  ReplaceStep step;

  friend bool operator==(const ReplaceFailure&, const ReplaceFailure&) = default;
};

struct ReplaceOptions {
  // Puts the new contents on the disk before they take the old one's place.
  bool sync = false;
  // Where the directory takes no new file (the user may not write into it) but the file itself
  // may be written, writes it in place instead of failing.
  bool inPlaceWhenNoTemporary = false;
};

// Replaces a user's file the way install and sort -o do, so that a failure at any point (a full
// disk, a closed descriptor, a signal) leaves the old file as it was:
// - a regular file, or none yet, gets a temporary file in its own directory, renamed over it
//   only when complete; the new file keeps the old one's owner, mode (set-id bits too), ACL and
//   user and security attributes, or gets 0666 less the umask when there was none;
// - a symbolic link is followed, even to a file not made yet: the file it leads to is replaced,
//   the link stays;
// - a file with more than one hard link is written in place so that it keeps them, its old
//   contents first copied aside and written back on a failure;
// - a device, a FIFO or a terminal is opened and written into, never renamed over;
// - a directory, and a file the user may not write, are refused.
// The caller writes the new contents to fd(), then calls Commit; dropping it unfinished, or
// Abandon, leaves the old file and no temporary file behind.
class FileReplacement {
 public:
  enum class Way : std::uint8_t {
    None,       // not begun, or finished
    Rename,     // a temporary file renamed over the file (or made into it, when none was there)
    Into,       // a device, FIFO or terminal, written into
    KeepLinks,  // written in place, a copy kept aside until it is complete
    InPlace,    // written in place: no temporary file could be made beside it
  };

  FileReplacement(FileSystem& files, TemporaryFileWatch& watch, ReplaceOptions options = {})
      : files_(files), watch_(watch), options_(options) {}
  ~FileReplacement() { Abandon(); }
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Looks at `path` and opens what the new contents go into.
  std::optional<ReplaceFailure> Begin(const char* path);
  // Where the new contents are written, after a successful Begin.
  int fd() const { return fd_; }
  // Puts the new contents in the file's place.
  std::optional<ReplaceFailure> Commit();
  // Leaves the file as it was and no temporary file.
  void Abandon();

  Way way() const { return way_; }
  // The file replaced, its links followed.
  const PathBuffer& target() const { return target_; }

 private:
  std::optional<ReplaceFailure> FollowLinks(const char* path);
  // target_ becomes what the link at target_ names (false, with errno, when it cannot). Its own
  // function, so that its path buffers are on the stack only when there is a link.
  [[gnu::noinline]] bool StepAlongLink();
  std::optional<ReplaceFailure> OpenTemporary();
  std::optional<ReplaceFailure> OpenInPlace();
  std::optional<ReplaceFailure> KeepCopy();
  // Whether the user may write the file replaced (else errno says why).
  bool MayWriteOld();
  // Owner, mode and attributes of the replaced file onto the temporary one: 0, or an errno.
  int CopyAttributes();
  // The kept extended attributes of the replaced file onto the temporary one: 0, or an errno.
  // Its own function, so that the buffers are on the stack only when there are attributes.
  [[gnu::noinline]] int CopyListedAttributes();
  // The temporary file's contents written back into the target: 0, or an errno.
  int WriteCopyBack();
  std::optional<ReplaceFailure> Failed(ReplaceStep step);

  FileSystem& files_;
  TemporaryFileWatch& watch_;
  ReplaceOptions options_;
  Way way_ = Way::None;
  PathBuffer target_;
  PathBuffer temporary_;  // empty when there is none
  bool existed_ = false;
  FileStatus old_;   // what was there, when it existed
  FileStatus made_;  // the temporary file, when one replaces a file that existed
  int fd_ = -1;
  bool truncated_ = false;  // KeepLinks: the target has been emptied
};

}  // namespace enzsplit
