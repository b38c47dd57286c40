#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "catalogue/catalogue_line.h"
#include "files/file_system.h"
#include "text/line_reader.h"
#include "text/text_input.h"

namespace enzsplit::enzcat {

// Reads every line of a catalogue with enzsplit's own reader, handing each to `visit`, in one
// streaming pass, the catalogue opened by the front door (gzip, bzip2, xz or zstd too). An input
// of another kind (a GenBank file, REBASE's file, a names list) is refused before any line, with
// the words to say in the failure's problem.
// With `lineLimit`, reading stops after line lineLimit + 1 has been visited: the caller, seeing
// more lines than it takes, refuses the file without reading the rest.
InputFailure ReadCatalogue(FileSystem& files, const std::string& path,
                           const std::function<void(const LineReader&, std::string_view)>& visit,
                           CtrlZStop& ctrlZ, long lineLimit = 0);

}  // namespace enzsplit::enzcat
