#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "enzcat/command_io.h"
#include "files/file_replacement.h"

namespace enzsplit::enzcat {

// Prepare's answer when OUT is one of the inputs: no errno, `problem` says it all.
inline constexpr int kOutIsAnInput = -1;

// The file `-o OUT` names, replaced as FileReplacement replaces a user's file, put on the disk
// before it takes the old one's place; and refused, before anything is read, when it is the
// very file (device and inode) of one of the inputs.
class OutputTarget {
 public:
  explicit OutputTarget(const CommandIo& io)
      : io_(io), replacement_(io.files, io.watch, {.sync = true}) {}

  // Looks at OUT and opens what the catalogue goes into (for a file, the temporary file beside
  // it). 0, kOutIsAnInput, or an errno; `problem` then says what failed.
  int Prepare(const std::string& path, const std::vector<std::string>& inputs,
              std::string& problem);
  // Writes `text` to OUT. 0, or an errno; `problem` says what failed. Nothing was replaced then.
  int Commit(std::string_view text, std::string& problem);
  // Leaves OUT as it was and removes the temporary file.
  void Abandon() { replacement_.Abandon(); }

 private:
  const CommandIo& io_;
  FileReplacement replacement_;
};

}  // namespace enzsplit::enzcat
