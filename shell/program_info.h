#pragma once

#include <string_view>

#include "files/file_system.h"

namespace enzsplit {

enum class InfoRequest { None, Help, Version };

// `--help`, `-h` or `--version` as the first argument asks for information instead of naming a
// catalogue, unless a file of that name exists: that file is still a catalogue like any other.
InfoRequest InfoRequestFromArguments(int argc, char** argv, FileSystem& files);

// The short usage, and "enzsplit VERSION", each ending with a line end.
std::string_view HelpText();
std::string_view VersionText();

}  // namespace enzsplit
