#pragma once

#include <string>
#include <string_view>

namespace enzsplit {

// Text from outside (a path) as it may go to a terminal, decoded in the user's locale
// (LC_CTYPE) so that nothing in it can act as a control in any encoding:
// - printable characters stay as they are;
// - C0 controls and DEL in caret notation ("^[" for ESC, "^?" for DEL);
// - every other character that is not printable (the C1 controls, U+0080-U+009F in UTF-8), every
//   character a terminal shows as nothing or that reorders the text (zero-width characters,
//   direction marks and overrides, the byte order mark), and every byte that is not valid in the
//   locale's encoding as "\xHH", one for each byte.
std::string VisibleText(std::string_view text);

}  // namespace enzsplit
