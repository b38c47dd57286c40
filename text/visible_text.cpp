#include "text/visible_text.h"

#include <algorithm>

#include "text/decoded_text.h"

namespace enzsplit {

using text_detail::Decode;
using text_detail::Piece;
using text_detail::VisibleForm;

std::string VisibleText(std::string_view text) {
  // Printable ASCII stands for itself in every locale's encoding (it holds no byte that shifts
  // a state): most text is nothing else, and is not decoded a character at a time.
  if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; })) {
    return std::string(text);
  }
  std::string visible;
  visible.reserve(text.size());
  Decode(text, [&](const Piece& piece) {
    if (piece.kind == Piece::Kind::Printable) {
      visible += piece.bytes;
    } else {
      visible += VisibleForm(piece);
    }
  });
  return visible;
}

}  // namespace enzsplit
