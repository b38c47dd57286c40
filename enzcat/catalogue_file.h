#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "catalogue/line_reader.h"
#include "files/file_system.h"

namespace enzsplit::enzcat {

// Where a Ctrl-Z stopped a catalogue's data before the end of the file, if one did.
struct CtrlZ {
  bool early = false;
  long line = 0;
  std::size_t column = 0;
};

// Reads every line of a catalogue with enzsplit's own reader, handing each to `visit`, in one
// streaming pass. 0, or the errno of the failed file call.
int ReadCatalogue(FileSystem& files, const std::string& path,
                  const std::function<void(const LineReader&, std::string_view)>& visit,
                  CtrlZ& ctrlZ);

// The name of an entry: columns 1-24 without the blanks that fill them.
std::string_view NameOf(std::string_view line);

// The sequence as the line writes it: from column 25 to the first blank, within columns 25-49.
std::string_view WrittenSequence(std::string_view line);

}  // namespace enzsplit::enzcat
