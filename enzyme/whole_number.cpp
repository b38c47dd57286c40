#include "enzyme/whole_number.h"

#include <charconv>
#include <system_error>

namespace enzsplit {

bool ReadWholeNumber(std::string_view text, long& value) {
  // from_chars takes no '+' and no blanks, and says when the digits do not fit.
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end;
}

}  // namespace enzsplit
