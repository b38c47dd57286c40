#pragma once

#include <algorithm>
#include <string_view>

#include "text/control_characters.h"

namespace enzsplit {

// What both readers of REBASE's layouts say and judge alike.

// A file in which neither reader found a record.
inline constexpr std::string_view kNoRecordsFound =
    "no REBASE records found: is this the withrefm file (format #31) or EMBOSS's pattern file "
    "(embossre.enz, emboss_e.NNN)?";
// REBASE and EMBOSS end every line, the last one too: a last line without its end is a download
// that stopped inside it.
inline constexpr std::string_view kCutShort =
    "the last line has no line end: the file is cut short";
inline constexpr std::string_view kControlCharacter = "binary data (a control character)";

// A C0 control other than a tab, or DEL: no REBASE file holds one. (A C1 control, as UTF-8
// writes it, is text: a reference may hold one from a mangled conversion; a name with one is
// refused where names are written.)
inline bool HoldsControlByte(std::string_view line) {
  return std::any_of(line.begin(), line.end(),
                     [](char c) { return IsControlByte(c) && c != '\t'; });
}

}  // namespace enzsplit
