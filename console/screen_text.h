#pragma once

#include <string>
#include <string_view>

namespace enzsplit {

// The same text as screen cells, one character in one cell: printable characters one column
// wide as they are (a locale character, or the PC byte for ASCII); characters that are not
// printable in the visible forms above; characters two columns wide as '?'. A byte that is not
// valid in the locale's encoding keeps the PC's view of an unknown byte, its code page 437 glyph,
// on a UTF-8 terminal, and is '?' elsewhere.
std::u32string ScreenText(std::string_view text, bool utf8Terminal);

}  // namespace enzsplit
