#pragma once

#include <string_view>

namespace enzsplit {

// The one reader of the numbers a source gives an enzyme's cuts (REBASE's "(x/y)", EMBOSS's
// pattern fields): an optional minus and decimal digits, all of `text` and nothing else, within
// a long. "+1", " 5", "5 ", "" and "1.5" are no numbers; "-0" and "05" are. False for any other.
bool ReadWholeNumber(std::string_view text, long& value);

}  // namespace enzsplit
