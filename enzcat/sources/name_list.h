#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compression/opened_input.h"
#include "enzcat/cli/operand_kind.h"
#include "files/file_system.h"
#include "text/text_input.h"

namespace enzsplit::enzcat {

struct ListedName {
  std::string name;  // as the list writes it
  long line;
};

// How many names a list may hold: a lab's freezer holds some hundreds, a catalogue 300. The
// bound keeps the lookup's memory and time small whatever file is given.
inline constexpr std::size_t kMaxListedNames = 10000;

// The names of a --names file, read with the catalogue's line reader (CR, LF or CR LF): one per
// line, repeats included (the import reports them); a UTF-8 byte order mark at the start,
// blanks and tabs around a name, and everything from '#' to the end of a line ignored; blank
// lines skipped. A line that is still longer than 24 characters is a catalogue line, whose name
// is columns 1-24 without the blanks that fill them: a catalogue is a list of its own names.
// Reading stops at kMaxListedNames + 1 names, so a list past the bound costs no more. The list
// is opened by the front door (gzip, bzip2, xz or zstd too); an input of another kind (REBASE's
// file, a GenBank file) is refused before any line, with the words in the failure's problem,
// which say where it belongs for the list's `operand`.
InputFailure ReadNameList(FileSystem& files, const char* path, std::vector<ListedName>& names,
                          Operand operand = Operand::NameList);
// The same for a list already opened and judged.
InputFailure ReadNameList(OpenedInput& input, std::vector<ListedName>& names);

// The words refusing a list `path` of `names` names past kMaxListedNames, or "" within it.
std::string TooManyNames(const std::string& path, std::size_t names);

// The name of one list line (its number `line`), or "" when it holds none.
std::string_view NameOfListLine(std::string_view line, long lineNumber);

}  // namespace enzsplit::enzcat
