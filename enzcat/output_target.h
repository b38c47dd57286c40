#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace enzsplit::enzcat {

// The file `-o OUT` names, treated as the user's file the way install and sort -o treat it:
// - a regular file (or none yet) is replaced atomically: the new text goes to a temporary file
//   in the same directory, which is renamed over OUT only when complete; the replaced file's
//   permission bits are kept (and, for root, its owner and group), a new file gets 0666 less
//   the umask;
// - a symbolic link is followed: the file it leads to is replaced, the link stays;
// - a device, a FIFO or a terminal is opened and written into, never renamed over;
// - a directory, or the very file (device and inode) of one of the inputs, is refused before
//   anything is read.
// Prepare's answer when OUT is one of the inputs: no errno, `problem` says it all.
inline constexpr int kOutIsAnInput = -1;

class OutputTarget {
 public:
  OutputTarget() = default;
  ~OutputTarget();
  OutputTarget(const OutputTarget&) = delete;
  OutputTarget& operator=(const OutputTarget&) = delete;

  // Looks at OUT and, for a file to replace, makes the temporary file (removed again on
  // SIGINT, SIGTERM, SIGHUP or failure). 0, kOutIsAnInput, or an errno;
  // `problem` then says what failed.
  int Prepare(const std::string& path, const std::vector<std::string>& inputs,
              std::string& problem);
  // Writes `text` to OUT. 0, or an errno; `problem` says what failed. Nothing was replaced then.
  int Commit(std::string_view text, std::string& problem);
  // Leaves OUT as it was and removes the temporary file.
  void Abandon();

 private:
  std::string target_;     // OUT with its links followed
  std::string temporary_;  // "" when OUT is written into directly
  int fd_ = -1;            // the temporary file
  bool replacing_ = false;
  bool existed_ = false;
  mode_t mode_ = 0;
  uid_t owner_ = 0;
  gid_t group_ = 0;
};

}  // namespace enzsplit::enzcat
