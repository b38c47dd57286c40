/*
 * Builds a command's help and reads its options from the same CommandOption table. The constructor
 * lays out the argument and option arrays for getopt_long, Next is called until it returns
 * nothing, and then problem() tells whether that was an error and Operands() gives the rest.
 * getopt_long keeps its position in the global optind, which Operands reads too, so one
 * CommandOptions has to be finished before another is constructed.
 */
#include "enzcat/cli/command_options.h"

#include <algorithm>

namespace enzsplit::enzcat {

std::string HelpText(const CommandHelp& help) {
  const auto label = [](const CommandOption& entry) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "-" + ... chains.
    std::string text;
    if (entry.shortName != 0) {
      text += '-';
      text += entry.shortName;
      text += ", ";
    }
    text += "--";
    text += entry.longName;
    if (!entry.value.empty()) {
      text += ' ';
      text += entry.value;
    }
    return text;
  };
  std::size_t width = 0;
  for (const CommandOption& entry : help.options) width = std::max(width, label(entry).size());
  std::string text(help.synopsis);
  for (const CommandOption& entry : help.options) {
    std::string first = label(entry);
    first.resize(width, ' ');
    std::string_view lines = entry.help;
    // The first pass runs even for an empty help text, so the option still gets its row. "a\nb"
    // gives two rows, the second with blanks under the label; a '\n' at the very end adds none.
    for (bool firstLine = true; firstLine || !lines.empty(); firstLine = false) {
      const std::size_t end = std::min(lines.find('\n'), lines.size());
      text += "  " + (firstLine ? first : std::string(width, ' ')) + "  ";
      text += lines.substr(0, end);
      text += '\n';
      lines.remove_prefix(std::min(end + 1, lines.size()));
    }
  }
  return text += help.statuses;
}

CommandOptions::CommandOptions(std::string_view command, const std::vector<std::string>& arguments,
                               std::span<const CommandOption> options)
    : command_(command),
      storage_(arguments),
      // ':' first: a missing argument is told apart from an unknown option.
      shortOptions_(":") {
  // longOptions_ keeps c_str() pointers into these strings. Without the reserve, growing the
  // vector could move them and leave those pointers dangling.
  longNames_.reserve(options.size());
  for (const CommandOption& entry : options) {
    const int argument = entry.value.empty() ? no_argument : required_argument;
    longNames_.emplace_back(entry.longName);
    longOptions_.push_back({longNames_.back().c_str(), argument, nullptr, entry.code});
    // For a short option getopt_long returns the letter itself, for a long one entry.code. The two
    // must be equal if both spellings are to mean the same to the caller.
    if (entry.shortName != 0) {
      shortOptions_ += entry.shortName;
      if (argument == required_argument) shortOptions_ += ':';
    }
  }
  longOptions_.push_back({nullptr, 0, nullptr, 0});
  // getopt_long skips element 0 as the program's name. It goes in before argv_ takes pointers into
  // storage_, which must not change size afterwards.
  storage_.insert(storage_.begin(), "enzcat " + command_);
  for (std::string& argument : storage_) argv_.push_back(argument.data());
  argv_.push_back(nullptr);
  // getopt_long keeps its place in the C library; 0 starts it afresh for this list.
  optind = 0;
  opterr = 0;
}

std::optional<int> CommandOptions::Next(std::string& value) {
  if (done_) return std::nullopt;
  int index = -1;
  const int code = getopt_long(static_cast<int>(argv_.size() - 1), argv_.data(),
                               shortOptions_.c_str(), longOptions_.data(), &index);
  if (code == -1) {
    done_ = true;
    return std::nullopt;
  }
  // The option as the user wrote it, for the message: the argument getopt_long stopped at.
  const std::string written = optind > 0 && optind <= static_cast<int>(storage_.size())
                                  ? std::string(argv_[optind - 1])
                                  : std::string();
  const auto shown = [&] {
    // optopt is 0 for an unknown long option, which is then shown as typed up to its '=':
    // "--foo=1" gives "--foo". For a known one it holds the code, and the table gives the full
    // name even if the user shortened it.
    if (optopt != 0) {
      for (const option* o = longOptions_.data(); o->name != nullptr; ++o) {
        if (o->val == optopt && written.starts_with("--")) return "--" + std::string(o->name);
      }
      return std::string("-") + static_cast<char>(optopt);
    }
    return written.substr(0, written.find('='));
  };
  if (code == '?') {
    // A long option that takes no value, given one ("--commercial=yes"), is known all the same.
    const bool valueGiven =
        optopt != 0 && written.starts_with("--") && written.find('=') != std::string::npos;
    problem_ = valueGiven ? "option " + shown() + " takes no value" : "unknown option " + shown();
    done_ = true;
    return std::nullopt;
  }
  if (code == ':') {
    problem_ = "option " + shown() + " needs a value";
    done_ = true;
    return std::nullopt;
  }
  value = optarg != nullptr ? optarg : "";
  return code;
}

std::vector<std::string> CommandOptions::Operands() const {
  std::vector<std::string> operands;
  // getopt_long moves the operands behind the options in argv_, not in storage_, so they are read
  // from argv_, leaving out its closing null.
  for (int k = optind; k < static_cast<int>(argv_.size()) - 1; ++k) operands.emplace_back(argv_[k]);
  return operands;
}

}  // namespace enzsplit::enzcat
