/*
 * Sends a command's result to the place the user named, which may be a descriptor, an existing
 * file or a new one. Prepare comes first: it refuses an output that is also an input and starts
 * replacement_. Commit then writes the whole text and completes the replacement. Both return 0 or
 * an error number, with `problem` naming what it concerns; kOutRefused means that `problem` is
 * already the full message.
 */
#include "enzcat/cli/output_target.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace enzsplit::enzcat {

// Gives -1 for a path that is to be opened by name. Numbers 1 and 2 become the descriptors in io_,
// which need not be the process's own: "/dev/fd/1" gives io_.out, "/dev/fd/7" gives 7.
int OutputTarget::DescriptorNamed(std::string_view path) const {
  if (path == "-" || path == "/dev/stdout") return io_.out;
  if (path == "/dev/stderr") return io_.err;
  // The program's own descriptors, by every name Linux gives them: /proc/PID/fd/ with its own
  // process number too.
  const std::string ownFolder = "/proc/" + std::to_string(::getpid()) + "/fd/";
  for (std::string_view folder :
       {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
        std::string_view("/proc/thread-self/fd/"), std::string_view(ownFolder)}) {
    if (!path.starts_with(folder)) continue;
    const std::string_view digits = path.substr(folder.size());
    int fd = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
    // from_chars stops at the first character that is not part of a number, so "7x" would pass as
    // 7 without the test of `end`.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return -1;
    if (fd == STDOUT_FILENO) return io_.out;
    if (fd == STDERR_FILENO) return io_.err;
    return fd;
  }
  return -1;
}

bool OutputTarget::IsAnInput(const FileStatus& out, const std::string& path,
                             const std::vector<std::string>& inputs, std::string& problem) const {
  // Files are compared by their status and not by name, so another spelling of the same path is
  // caught. An input whose status cannot be had is passed over here.
  for (const std::string& input : inputs) {
    FileStatus in;
    const int found =
        input == "-" ? io_.files.StatusOf(STDIN_FILENO, in) : io_.files.Status(input.c_str(), in);
    if (found == 0 && in.SameFileAs(out)) {
      problem = path + " is " + (input == "-" ? "standard input" : input) +
                " itself: refusing to write over an input";
      return true;
    }
  }
  return false;
}

int OutputTarget::Prepare(const std::string& path, const std::vector<std::string>& inputs,
                          std::string& problem) {
  shown_ = path == "-" ? "standard output" : path;
  // Set in advance for the returns that give only an error number; a refusal replaces it with a
  // sentence.
  problem = shown_;
  FileStatus out;
  if (const int fd = DescriptorNamed(path); fd >= 0) {
    if (io_.files.StatusOf(fd, out) != 0) return errno;
    if (IsAnInput(out, shown_, inputs, problem)) return kOutRefused;
    replacement_.BeginOnDescriptor(fd);
    return 0;
  }
  // A path that does not exist yet cannot be one of the inputs, so a failed Status just goes on to
  // Begin.
  if (!path.empty() && io_.files.Status(path.c_str(), out) == 0) {
    if (IsAnInput(out, path, inputs, problem)) return kOutRefused;
  }
  const auto failure = replacement_.Begin(path.c_str());
  // Told before the result is looked at, so the user learns of removed files even if Begin failed.
  for (const PathBuffer& removed : replacement_.removedTemporaries()) {
    TellOnStandardError(io_, "enzcat: " + path + ": " + RemovedTemporaryText(removed.view()));
  }
  if (!failure) {
    if (replacement_.way() == FileReplacement::Way::InPlace) {
      TellOnStandardError(io_, "enzcat: " + path +
                                   ": its directory takes no new file: written in place, with no "
                                   "copy of its old text beside it (only kill -9 while it is "
                                   "written can leave it torn)");
    }
    return 0;
  }
  if (failure->errorNumber == ENOTBLK) {
    problem = path + " is a block device: a catalogue is not written over a disk";
    return kOutRefused;
  }
  // A file to replace failed at its temporary file; anything else, at OUT itself.
  const bool replacing =
      io_.files.Status(replacement_.target().c_str(), out) != 0 || out.kind == FileKind::Regular;
  // Here the directory is what failed, so the message names it instead of the output path.
  if (failure->step == ReplaceStep::Create && replacing) {
    problem = "cannot make a temporary file in " + std::string(replacement_.target().Directory());
  }
  return failure->errorNumber;
}

int OutputTarget::Commit(std::string_view text, std::string& problem) {
  problem = replacement_.way() == FileReplacement::Way::DeviceStream
                ? shown_
                : std::string(replacement_.target().view());
  // A text that was not written whole must not reach Commit, so the replacement is given up.
  if (int error = WriteAll(io_.files, replacement_.fd(), text)) {
    replacement_.Abandon();
    return error;
  }
  const auto failure = replacement_.Commit();
  // Also told when the commit failed, so this stands before the return of the error.
  if (!replacement_.earlierCopy().empty()) {
    TellOnStandardError(
        io_, "enzcat: " + shown_ + ": " + EarlierCopyText(replacement_.earlierCopy().view()));
  }
  if (failure) return failure->errorNumber;
  return 0;
}

}  // namespace enzsplit::enzcat
