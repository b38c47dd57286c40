#pragma once

#include <string_view>

namespace enzsplit {

// The text from its first line that holds more than blanks: a UTF-8 byte order mark and blank
// lines (CR, LF or blanks only) in front of a file's text say nothing of its layout.
std::string_view TextStart(std::string_view text);

}  // namespace enzsplit
