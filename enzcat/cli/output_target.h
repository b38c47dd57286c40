#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "enzcat/cli/command_io.h"
#include "files/file_replacement.h"

namespace enzsplit::enzcat {

// Prepare's answer when OUT is refused for a reason of the program's own (it is one of the
// inputs, a block device, or a killed run left a copy beside it): no errno, `problem` says it all.
inline constexpr int kOutRefused = -1;

// The file `-o OUT` names, replaced as FileReplacement replaces a user's file, put on the disk
// before it takes the old one's place; and refused, before anything is read, when it is the
// very file (device and inode) of one of the inputs. "-", /dev/stdout, /dev/stderr, /dev/fd/N
// and /proc/self/fd/N name a descriptor the program has: it is written into as it is, as
// standard output would be (after `>> log`, the log keeps what it held).
class OutputTarget {
 public:
  explicit OutputTarget(const CommandIo& io)
      : io_(io), replacement_(io.files, io.watch, {.sync = true, .inPlaceWhenNoTemporary = true}) {}

  // Looks at OUT and opens what the catalogue goes into (for a file, the temporary file beside
  // it; where its directory takes no new file but OUT may be written, memory: OUT is then
  // written in place, as enzsplit writes a subfile there, and standard error says beforehand
  // that no copy of its old text can be kept). 0, kOutRefused, or an errno; `problem` then says
  // what failed. An input named "-" is standard input.
  int Prepare(const std::string& path, const std::vector<std::string>& inputs,
              std::string& problem);
  // Writes `text` to OUT. 0, or an errno; `problem` says what failed. Nothing was replaced then.
  int Commit(std::string_view text, std::string& problem);
  // What OUT's text goes into until Commit, once Prepare has succeeded: a text too long to hold
  // is written here as it is made, and Commit given "".
  int fd() const { return replacement_.fd(); }
  // Whether what is written to fd() reaches OUT at once (a descriptor, a device, a FIFO or a
  // terminal): nothing then waits for Commit, and nothing can be held back.
  bool streams() const {
    const FileReplacement::Way way = replacement_.way();
    return way == FileReplacement::Way::DeviceStream || way == FileReplacement::Way::IntoDevice;
  }
  // Leaves OUT as it was and removes the temporary file.
  void Abandon() { replacement_.Abandon(); }

 private:
  // The descriptor OUT names, or -1 when it names a file.
  int DescriptorNamed(std::string_view path) const;
  // Whether the file OUT is (`out`) is one of the inputs; `problem` then says which.
  bool IsAnInput(const FileStatus& out, const std::string& path,
                 const std::vector<std::string>& inputs, std::string& problem) const;

  const CommandIo& io_;
  FileReplacement replacement_;
  std::string shown_;  // how messages name OUT
};

}  // namespace enzsplit::enzcat
