/*
 * Drops a leading byte order mark, then blank lines one by one.
 */
#include "text/text_start.h"

namespace enzsplit {

std::string_view TextStart(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  for (;;) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    // A last line without a line end is returned even when blank.
    if (end == std::string_view::npos || line.find_first_not_of(" \t") != std::string_view::npos) {
      return text;
    }
    text.remove_prefix(end + 1);
  }
}

}  // namespace enzsplit
