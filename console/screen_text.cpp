#include "console/screen_text.h"

#include "console/screen_model.h"
#include "text/decoded_text.h"

namespace enzsplit {

using text_detail::Decode;
using text_detail::Piece;
using text_detail::VisibleForm;

std::u32string ScreenText(std::string_view text, bool utf8Terminal) {
  std::u32string cells;
  cells.reserve(text.size());
  Decode(text, [&](const Piece& piece) {
    switch (piece.kind) {
      case Piece::Kind::Printable:
        if (piece.character < 127) {
          cells += static_cast<ScreenCharacter>(piece.character);
        } else if (::wcwidth(piece.character) == 1) {
          cells += kLocaleCharacter | static_cast<ScreenCharacter>(piece.character);
        } else {
          cells += U'?';
        }
        break;
      case Piece::Kind::Invalid:
        cells += utf8Terminal ? static_cast<unsigned char>(piece.bytes[0]) : U'?';
        break;
      case Piece::Kind::Control:
      case Piece::Kind::Unprintable:
        for (char c : VisibleForm(piece)) cells += static_cast<ScreenCharacter>(c);
        break;
    }
  });
  return cells;
}

}  // namespace enzsplit
