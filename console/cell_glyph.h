#pragma once

#include <array>
#include <climits>
#include <string_view>

#include "console/screen_model.h"

namespace enzsplit {

// What to send to the terminal for a cell's character byte. Printable ASCII goes as it is;
// control bytes and bytes of 128 and above never go raw: on a UTF-8 terminal they show the PC's
// own glyph for that byte (code page 437), elsewhere a '?'. A NUL cell shows as a blank.
std::string_view CellGlyph(char character, bool utf8Terminal);

// What to send for a cell: a PC byte as above; a locale character encoded in the locale, or '?'
// where it cannot be. `scratch` holds the encoded bytes.
using GlyphScratch = std::array<char, MB_LEN_MAX>;
std::string_view CellGlyph(ScreenCharacter character, bool utf8Terminal, GlyphScratch& scratch);

}  // namespace enzsplit
