#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "catalogue/line_reader.h"
#include "enzcat/text_input.h"
#include "files/file_system.h"

namespace enzsplit::enzcat {

// Where a Ctrl-Z stopped a catalogue's data before the end of the file, if one did.
struct CtrlZ {
  bool early = false;
  long line = 0;
  std::size_t column = 0;
};

// Reads every line of a catalogue with enzsplit's own reader, handing each to `visit`, in one
// streaming pass; a NUL byte or a line longer than kLongestTextLine stops it as binary data.
// With `lineLimit`, reading stops after line lineLimit + 1 has been visited: the caller, seeing
// more lines than it takes, refuses the file without reading the rest.
InputFailure ReadCatalogue(FileSystem& files, const std::string& path,
                           const std::function<void(const LineReader&, std::string_view)>& visit,
                           CtrlZ& ctrlZ, long lineLimit = 0);

// The name of an entry: columns 1-24 without the blanks that fill them.
std::string_view NameOf(std::string_view line);

// Columns 25-49 as the line writes them, its slash kept: what enzsplit reads as the site, blanks
// and any note after the sequence included.
std::string_view SiteColumns(std::string_view line);

}  // namespace enzsplit::enzcat
