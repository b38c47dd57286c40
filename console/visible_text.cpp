/*
 * Copies text, writing each control byte as two characters.
 */
#include "console/visible_text.h"

namespace enzsplit {

std::string VisibleText(std::string_view text) {
  std::string visible;
  visible.reserve(text.size());
  for (char c : text) {
    if (IsControlByte(c)) {
      visible += '^';
      // Flipping bit 0x40 turns 0x1B into '[' and 0x7F into '?'.
      visible += static_cast<char>(static_cast<unsigned char>(c) ^ 0x40);
    } else {
      visible += c;
    }
  }
  return visible;
}

}  // namespace enzsplit
