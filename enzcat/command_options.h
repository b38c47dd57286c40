#pragma once

#include <getopt.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace enzsplit::enzcat {

// One command's options read with the C library's getopt_long: options may stand before or
// after the files, "--" ends them, "--names=FILE" and "-oFILE" are understood, and "-" is a
// file like any other. Nothing is printed: a wrong option is a problem the caller tells.
class CommandOptions {
 public:
  // `arguments` are the command's own, after its name. `shortOptions` and `longOptions` as for
  // getopt_long (the long table ends with a zero row).
  CommandOptions(std::string_view command, const std::vector<std::string>& arguments,
                 const char* shortOptions, const option* longOptions);

  // The next option's code, with its argument in `value`; nothing at the end of the options, or
  // at a wrong one, which problem() then names.
  std::optional<int> Next(std::string& value);
  const std::string& problem() const { return problem_; }
  // The arguments that are not options, in their order, once Next has returned nothing.
  std::vector<std::string> Operands() const;

 private:
  std::string command_;
  std::vector<std::string> storage_;
  std::vector<char*> argv_;
  std::string shortOptions_;
  const option* longOptions_;
  std::string problem_;
  bool done_ = false;
};

}  // namespace enzsplit::enzcat
