#pragma once

#include <string_view>

namespace enzsplit {

// What to send to the terminal for a cell's character byte. Printable ASCII goes as it is;
// control bytes and bytes of 128 and above never go raw: on a UTF-8 terminal they show the PC's
// own glyph for that byte (code page 437), elsewhere a '?'. A NUL cell shows as a blank.
std::string_view CellGlyph(char character, bool utf8Terminal);

}  // namespace enzsplit
