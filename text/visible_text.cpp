#include "text/visible_text.h"

#include "text/decoded_text.h"

namespace enzsplit {

using text_detail::Decode;
using text_detail::Piece;
using text_detail::VisibleForm;

std::string VisibleText(std::string_view text) {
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
