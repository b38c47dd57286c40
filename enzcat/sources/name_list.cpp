/*
 * Turns a list file into names with their line numbers. A path is opened and an input of the wrong
 * kind refused first; the shared loop then puts each line through the name rule and keeps what is
 * not empty. The loop lets in one name too many, so that the size check can tell an overlong list
 * from its count alone.
 */
#include "enzcat/sources/name_list.h"

#include "catalogue/enzyme_catalogue.h"
#include "enzcat/cli/operand_kind.h"
#include "text/trimmed.h"

namespace enzsplit::enzcat {

std::string_view NameOfListLine(std::string_view line, long lineNumber) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (lineNumber == 1 && line.starts_with(kByteOrderMark))
    line.remove_prefix(kByteOrderMark.size());
  if (const std::size_t comment = line.find('#'); comment != std::string_view::npos) {
    line = line.substr(0, comment);
  }
  // On a line of blanks alone the search gives npos, and npos + 1 wraps to 0, so the line becomes
  // empty.
  line = line.substr(0, line.find_last_not_of(" \t") + 1);
  // A line longer than a name field is a catalogue line: its name is columns 1-24, so a
  // catalogue serves as its own list of names.
  if (line.size() > kSequenceColumn - 1) line = line.substr(0, kSequenceColumn - 1);
  return Trimmed(line);
}

InputFailure ReadNameList(OpenedInput& input, std::vector<ListedName>& names) {
  return ReadInputLines(input, [&](const LineReader& lines, std::string_view line) {
    const std::string_view name = NameOfListLine(line, lines.lineNumber());
    if (!name.empty()) names.push_back({std::string(name), lines.lineNumber()});
    // Tested after the push, so the 10001st name is kept and ends the reading.
    return names.size() <= kMaxListedNames;
  });
}

InputFailure ReadNameList(FileSystem& files, const char* path, std::vector<ListedName>& names,
                          Operand operand) {
  OpenedInput input = OpenInputFile(files, path);
  if (!input) return input.failure;
  if (std::string refusal = KindRefusal(input.format, operand); !refusal.empty()) {
    InputFailure failure;
    failure.problem = std::move(refusal);
    return failure;
  }
  return ReadNameList(input, names);
}

std::string TooManyNames(const std::string& path, std::size_t names) {
  if (names <= kMaxListedNames) return "";
  return path + ": more than " + std::to_string(kMaxListedNames) + " names; a list holds at most " +
         std::to_string(kMaxListedNames);
}

}  // namespace enzsplit::enzcat
