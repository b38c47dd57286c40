#pragma once

#include <getopt.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace enzsplit::enzcat {

// One option of a command, declared once: what getopt_long reads and what --help shows.
struct CommandOption {
  std::string_view longName;
  char shortName;          // 0: none
  std::string_view value;  // the value's name in the help ("FILE"); empty: it takes none
  int code;                // what CommandOptions::Next returns for it
  std::string_view help;   // its lines in the help, separated by '\n'
};

// A command's --help: `synopsis` (usage and what it does), its options in a table whose help
// column stands two blanks after the longest option, then `statuses`.
struct CommandHelp {
  std::string_view synopsis;
  std::span<const CommandOption> options;
  std::string_view statuses;
};
std::string HelpText(const CommandHelp& help);

// One command's options read with the C library's getopt_long: options may stand before or
// after the files, "--" ends them, "--names=FILE" and "-oFILE" are understood, and "-" is a
// file like any other. Nothing is printed: a wrong option is a problem the caller tells.
class CommandOptions {
 public:
  // `arguments` are the command's own, after its name.
  CommandOptions(std::string_view command, const std::vector<std::string>& arguments,
                 std::span<const CommandOption> options);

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
  std::vector<std::string> longNames_;  // the long table's names, NUL-terminated
  std::vector<option> longOptions_;     // ends with a zero row
  std::string problem_;
  bool done_ = false;
};

}  // namespace enzsplit::enzcat
