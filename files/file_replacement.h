#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/file_system.h"
#include "files/left_temporaries.h"
#include "files/path_buffer.h"
#include "files/temporary_file_guard.h"

namespace enzsplit {

// The steps of replacing a file, so that a report can say which one failed.
enum class ReplaceStep : std::uint8_t {
  Examine,     // looking at what the path names, its links followed
  Create,      // making the temporary file, or opening (and locking) the file itself
  KeepCopy,    // keeping the old contents of a file written in place
  Attributes,  // owner, mode, ACL and extended attributes onto the new file
  Sync,
  Close,
  Rename,
  Overwrite,  // the new contents written over the old ones of a file written in place
};

// What the first line of a kept copy starts with; the file's name and inode follow, then the
// old text on the lines after it.
inline constexpr std::string_view kKeptCopyMark = "enz-kept: the old text of ";

// What to tell the user of a copy a killed run left beside a file (FileReplacement::earlierCopy):
// where it is and how to put it back.
std::string EarlierCopyText(std::string_view copy);

// What to tell the user of a temporary file a killed run left beside a file, which this run
// removed (FileReplacement::removedTemporaries).
std::string RemovedTemporaryText(std::string_view temporary);

struct ReplaceFailure {
  int errorNumber;
  ReplaceStep step;

  friend bool operator==(const ReplaceFailure&, const ReplaceFailure&) = default;
};

// The most a file written in place may hold, before and after: its whole old text waits in
// memory while it is written, and both programs write files of at most 300 lines.
inline constexpr std::size_t kInPlaceLimit = 65536;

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
//   user and security attributes, or gets 0666 less the umask when there was none. The
//   temporary file has no name while it is written; a new file is then linked in under its own
//   name, and one that replaces a file takes a marked name (MarkedTemporaryName) only for its
//   rename, locked meanwhile, so that the next run can tell one a killed run left and remove it
//   (where the file system has no unnamed files, it has that name from the start);
// - a symbolic link is followed, even to a file not made yet: the file it leads to is replaced,
//   the link stays;
// - a file with more than one hard link, one in a directory that takes no new file (when
//   asked), and one the system will not rename over (a sticky directory, a mount point) are
//   written in place: see CommitInPlace;
// - a character device, a FIFO or a terminal is opened and written into, never renamed over;
// - a directory, a block device and a file the user may not write are refused.
// The caller writes the new contents to fd() (a temporary file, or memory: the file itself is
// not touched before Commit), then calls Commit; dropping it unfinished, or Abandon, leaves
// the old file and no temporary file behind.
class FileReplacement {
 public:
  enum class Way : std::uint8_t {
    None,          // not begun, or finished
    Rename,        // a temporary file renamed over the file (or made into it, when none was there)
    IntoDevice,    // a device, FIFO or terminal, written into
    DeviceStream,  // a descriptor the program already has (standard output), written into
    KeepLinks,     // written in place from a temporary file, a copy of the old kept beside it
    InPlace,       // written in place from memory: no file could be made beside it
  };

  FileReplacement(FileSystem& files, TemporaryFileWatch& watch, ReplaceOptions options = {})
      : files_(files), watch_(watch), options_(options) {}
  ~FileReplacement() { Abandon(); }
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Looks at `path` and opens what the new contents go into.
  std::optional<ReplaceFailure> Begin(const char* path);
  // Writes into `fd`, a descriptor the program holds open (standard output), as it is.
  void BeginOnDescriptor(int fd);
  // Where the new contents are written, after a successful Begin.
  int fd() const { return fd_; }
  // Puts the new contents in the file's place.
  std::optional<ReplaceFailure> Commit();
  // Leaves the file as it was and no temporary file.
  void Abandon();

  Way way() const { return way_; }
  // The file replaced, its links followed.
  const PathBuffer& target() const { return target_; }
  // After Commit: a copy of the file's old text that a killed run of this program kept beside
  // it (its first line, kKeptCopyMark and the file's name and inode, says so; its owner is the
  // file's or the user's), or empty; a file written in place is looked at with it locked, so a
  // running writer's copy is not taken for one. The copy is left alone: this run keeps a copy
  // of its own, under another name; the caller tells the user where the earlier one is.
  const PathBuffer& earlierCopy() const { return earlierCopy_; }
  // After Begin: the temporary files that killed runs left beside the file under its marked
  // names, which Begin removed; the caller tells the user.
  std::span<const PathBuffer> removedTemporaries() const {
    return {removed_.data(), removedCount_};
  }

 private:
  std::optional<ReplaceFailure> FollowLinks(const char* path);
  // target_ becomes what the link at target_ names (false, with errno, when it cannot). Its own
  // function, so that its path buffers are on the stack only when there is a link.
  [[gnu::noinline]] bool StepAlongLink();
  std::optional<ReplaceFailure> OpenTemporary(unsigned mode);
  // Gives temporary_ a name by `make` (make(false) makes or links the name temporary_ holds,
  // EEXIST when it is taken; make(true) one of random letters by its rule): a marked name that
  // is free, else (every one taken by as many runs at once) a random one. What `make` returns.
  template <typename Make>
  int Named(Make make);
  // Takes the temporary file's lock, which tells other runs it is no killed run's while it has a
  // name: false only when another run holds it already. A file system without locks goes on
  // without.
  bool LockTemporary(int fd);
  // Names the file made without a name through `holder`, one of its descriptors.
  std::optional<ReplaceFailure> NameUnnamed(int holder);
  // The new file is in place: what is left of the temporary file is let go.
  std::optional<ReplaceFailure> Placed();
  std::optional<ReplaceFailure> StageInMemory();
  // Notes in earlierCopy_ a copy a killed run of this program left beside the file.
  void LookForEarlierCopy();
  // The first line of a kept copy of this file.
  void KeptCopyMark(PathBuffer& mark) const;
  // Makes the copy beside the file under a name no file has (enz-kept.INODE, or with .1 to .99
  // after it): its descriptor, or -1 with errno.
  int CreateKeptCopy();
  std::optional<ReplaceFailure> CommitRenamed();
  // Writes the staged contents over the file itself: with the file locked, its whole old text
  // is kept in memory (and in a synced copy beside it when `copyAside`), the new bytes written
  // over it from the start and the file cut to its new length last, with signals held from the
  // cut until the restore is disarmed; a failure, or a signal at any moment before, writes the
  // old text back and cuts the file to its old length. The file is never emptied first.
  std::optional<ReplaceFailure> CommitInPlace(int staged, bool copyAside);
  // The file written in place, as CommitInPlace's steps below pass it on.
  struct InPlaceWrite {
    int target;             // the file itself, open for updating and locked
    std::size_t newLength;  // of the staged contents
    long long oldLength;    // of the file before, once ReadOldText has read it
    bool copyAside;         // a synced copy of the old text is kept beside the file
  };
  // The file's whole old text into oldBytes_, and its length into `write`.
  std::optional<ReplaceFailure> ReadOldText(InPlaceWrite& write);
  // Arms the restore of the old text (a signal from here on puts it back) and, when asked,
  // makes the copy beside the file and writes it; a failure leaves the file as it was.
  std::optional<ReplaceFailure> ArmRestore(const InPlaceWrite& write);
  // The staged contents written over the file from its start, and synced when asked: 0, or an
  // errno (`failedStep` then says which).
  int OverwriteWithStaged(int staged, int target, ReplaceStep& failedStep);
  // With signals held: the file cut to its new length (and synced when shorter) unless `error`
  // says the overwrite failed; after any failure its old text put back; then the restore
  // disarmed. What failed: `error`, or one here (`failedStep` then says which), or 0.
  int MakeWholeAndDisarm(const InPlaceWrite& write, int error, ReplaceStep& failedStep);
  // Signals leave the file written in place alone again and watch the staged temporary file
  // once more; `removeCopy` removes the copy kept beside it. Called with signals held.
  void DisarmRestore(bool removeCopy);
  // The file's old bytes written back and its old length set again: 0, or an errno.
  int PutOldBytesBack(int fd, long long oldLength);
  // The mark and the whole old text into the copy `copy` made beside it, synced and closed: 0,
  // or an errno.
  int WriteKeptCopy(int copy);
  // Whether the user may write the file replaced (else errno says why).
  bool MayWriteOld();
  // Owner, mode and attributes of the replaced file onto the temporary one: 0, or an errno.
  int CopyAttributes();
  // The kept extended attributes of the replaced file onto the temporary one: 0, or an errno.
  // Its own function, so that the buffers are on the stack only when there are attributes.
  [[gnu::noinline]] int CopyListedAttributes();
  std::optional<ReplaceFailure> Failed(ReplaceStep step);

  FileSystem& files_;
  TemporaryFileWatch& watch_;
  ReplaceOptions options_;
  Way way_ = Way::None;
  PathBuffer target_;
  PathBuffer temporary_;         // empty when there is none
  bool temporaryNamed_ = false;  // it has a name (else temporary_ is the name it will take)
  bool existed_ = false;
  FileStatus old_;   // what was there, when it existed
  FileStatus made_;  // the temporary file, when one replaces a file that existed
  int fd_ = -1;
  // A second descriptor of the temporary file, which holds it and its lock from the close of
  // fd_ until it is in place; -1 when there is none.
  int lockFd_ = -1;
  std::array<PathBuffer, kMarkedTemporaryNames> removed_;
  std::size_t removedCount_ = 0;
  PathBuffer keptCopy_;     // the copy of the old contents beside a file written in place
  PathBuffer earlierCopy_;  // a killed run's copy found beside it
  // The whole old text of a file written in place.
  std::array<char, kInPlaceLimit> oldBytes_;
  std::size_t oldByteCount_ = 0;
};

}  // namespace enzsplit
