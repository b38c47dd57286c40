#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"

namespace enzsplit::enzcat {

struct ListedName {
  std::string name;  // as the list writes it
  long line;
};

// The names of a --names file, read with the catalogue's line reader (CR, LF or CR LF): one per
// line; a UTF-8 byte order mark at the start, blanks and tabs around a name, and everything
// from '#' to the end of a line ignored; blank lines skipped; a name listed twice counts once.
// A line that is still longer than 24 characters is a catalogue line, whose name is columns
// 1-24 without the blanks that fill them: a catalogue is a list of its own names.
// 0, or the errno of the failed file call.
int ReadNameList(FileSystem& files, const char* path, std::vector<ListedName>& names);

// The name of one list line (its number `line`), or "" when it holds none.
std::string_view NameOfListLine(std::string_view line, long lineNumber);

}  // namespace enzsplit::enzcat
