#include "enzcat/output_target.h"

#include <cerrno>

namespace enzsplit::enzcat {

int OutputTarget::Prepare(const std::string& path, const std::vector<std::string>& inputs,
                          std::string& problem) {
  problem = path;
  FileStatus out;
  if (!path.empty() && io_.files.Status(path.c_str(), out) == 0) {
    for (const std::string& input : inputs) {
      FileStatus in;
      if (io_.files.Status(input.c_str(), in) == 0 && in.SameFileAs(out)) {
        problem = path + " is " + input + " itself: refusing to write over an input";
        return kOutIsAnInput;
      }
    }
  }
  const auto failure = replacement_.Begin(path.c_str());
  if (!failure) return 0;
  // A file to replace failed at its temporary file; anything else, at OUT itself.
  const bool replacing =
      io_.files.Status(replacement_.target().c_str(), out) != 0 || out.kind == FileKind::Regular;
  if (failure->step == ReplaceStep::Create && replacing) {
    problem = "cannot make a temporary file in " + std::string(replacement_.target().Directory());
  }
  return failure->errorNumber;
}

int OutputTarget::Commit(std::string_view text, std::string& problem) {
  problem = replacement_.target().view();
  if (int error = WriteAll(io_.files, replacement_.fd(), text)) {
    replacement_.Abandon();
    return error;
  }
  if (const auto failure = replacement_.Commit()) return failure->errorNumber;
  return 0;
}

}  // namespace enzsplit::enzcat
