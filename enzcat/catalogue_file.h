#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "files/file_system.h"
#include "text/line_reader.h"
#include "text/text_input.h"

namespace enzsplit::enzcat {

// Reads every line of a catalogue with enzsplit's own reader, handing each to `visit`, in one
// streaming pass (ReadTextLines).
// With `lineLimit`, reading stops after line lineLimit + 1 has been visited: the caller, seeing
// more lines than it takes, refuses the file without reading the rest.
InputFailure ReadCatalogue(FileSystem& files, const std::string& path,
                           const std::function<void(const LineReader&, std::string_view)>& visit,
                           CtrlZStop& ctrlZ, long lineLimit = 0);

// The name of an entry: columns 1-24 without the blanks that fill them.
std::string_view NameOf(std::string_view line);

// Columns 25-49 as the line writes them, its slash kept: what enzsplit reads as the site, blanks
// and any note after the sequence included.
std::string_view SiteColumns(std::string_view line);

}  // namespace enzsplit::enzcat
