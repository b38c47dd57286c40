#pragma once

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <string>
#include <string_view>

#include "text/default_ignorable.h"

namespace enzsplit::text_detail {

// Decoding text from outside in the locale's encoding, shared by the visible forms of text for
// lines (VisibleText) and for screen cells (the console's ScreenText).

// One piece of decoded text.
struct Piece {
  enum class Kind { Printable, Control, Unprintable, Invalid } kind;
  std::string_view bytes;  // the bytes it was decoded from
  wchar_t character = 0;   // for Printable
};

// Characters a terminal draws as nothing (Unicode's Default_Ignorable_Code_Point: zero-width
// spaces and joiners, direction marks and overrides, the byte order mark, variation selectors,
// tags, fillers), and those that break or annotate the text around them (the line and paragraph
// separators, the interlinear annotation marks): printable to the C library, yet they hide or
// disguise what a name or a path really holds.
inline bool IsInvisible(wchar_t c) {
  const auto code = static_cast<char32_t>(c);
  if (code == 0x2028 || code == 0x2029 || (code >= 0xFFF9 && code <= 0xFFFB)) return true;
  const auto range = std::upper_bound(
      std::begin(kDefaultIgnorable), std::end(kDefaultIgnorable), code,
      [](char32_t value, const CodePointRange& entry) { return value < entry.first; });
  return range != std::begin(kDefaultIgnorable) && code <= std::prev(range)->last;
}

// Decodes `text` in the locale's encoding and hands each piece to `sink`.
template <typename Sink>
void Decode(std::string_view text, Sink sink) {
  std::mbstate_t state{};
  while (!text.empty()) {
    wchar_t character = 0;
    const std::size_t length = std::mbrtowc(&character, text.data(), text.size(), &state);
    if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2)) {
      // Not valid here (or cut off at the end): this one byte stands alone.
      sink(Piece{Piece::Kind::Invalid, text.substr(0, 1)});
      state = {};
      text.remove_prefix(1);
      continue;
    }
    const std::string_view bytes = text.substr(0, length == 0 ? 1 : length);  // 0: a NUL
    text.remove_prefix(bytes.size());
    if (character < 32 || character == 127) {
      sink(Piece{Piece::Kind::Control, bytes, character});
    } else if (!std::iswprint(static_cast<wint_t>(character)) || IsInvisible(character)) {
      sink(Piece{Piece::Kind::Unprintable, bytes, character});
    } else {
      sink(Piece{Piece::Kind::Printable, bytes, character});
    }
  }
}

inline void AppendCaret(char byte, std::string& out) {
  out += '^';
  out += static_cast<char>(static_cast<unsigned char>(byte) ^ 0x40);
}

inline void AppendHex(std::string_view bytes, std::string& out) {
  constexpr char kDigits[] = "0123456789abcdef";
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
}

// The visible form of a piece that is not shown as itself.
inline std::string VisibleForm(const Piece& piece) {
  std::string out;
  if (piece.kind == Piece::Kind::Control) {
    AppendCaret(piece.bytes[0], out);
  } else {
    AppendHex(piece.bytes, out);
  }
  return out;
}

}  // namespace enzsplit::text_detail
