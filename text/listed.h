#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace enzsplit {

// The items as a sentence lists them: "A", "A and B", "A, B and C" (or with "or"). `show` gives
// an item's text.
template <typename Items, typename Show>
std::string Listed(const Items& items, std::string_view conjunction, Show show) {
  std::string text;
  const std::size_t count = std::size(items);
  std::size_t k = 0;
  for (const auto& item : items) {
    if (k > 0) {
      if (k + 1 == count) {
        text += ' ';
        text += conjunction;
        text += ' ';
      } else {
        text += ", ";
      }
    }
    text += show(item);
    ++k;
  }
  return text;
}

}  // namespace enzsplit
