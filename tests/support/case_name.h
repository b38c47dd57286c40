#pragma once

#include <string>
#include <string_view>

namespace enzsplit::testing {

// A table case's test name made from its text ("G^AATTC" is G_AATTC): letters and digits as they
// are, every other byte as '_', and "Empty" for no text.
inline std::string CaseNameOf(std::string_view text) {
  if (text.empty()) return "Empty";
  std::string name;
  for (char c : text) {
    const bool alphanumeric =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    name += alphanumeric ? c : '_';
  }
  return name;
}

}  // namespace enzsplit::testing
