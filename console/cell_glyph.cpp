#include "console/cell_glyph.h"

#include <array>
#include <cwchar>

namespace enzsplit {
namespace {

// Code page 437 glyphs for bytes 0-31.
constexpr std::array<std::string_view, 32> kLowGlyphs = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
};

// Code page 437 glyphs for bytes 128-255.
constexpr std::array<std::string_view, 128> kHighGlyphs = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00a0",
};

constexpr std::array<char, 128> MakePrintable() {
  std::array<char, 128> printable{};
  for (int byte = 0; byte < 128; ++byte) printable[byte] = static_cast<char>(byte);
  return printable;
}
constexpr std::array<char, 128> kPrintable = MakePrintable();

}  // namespace

std::string_view CellGlyph(char character, bool utf8Terminal) {
  const auto byte = static_cast<unsigned char>(character);
  if (byte >= 32 && byte < 127) return {&kPrintable[byte], 1};
  if (byte == 0) return " ";
  if (!utf8Terminal) return "?";
  if (byte < 32) return kLowGlyphs[byte];
  if (byte == 127) return "⌂";
  return kHighGlyphs[byte - 128];
}

std::string_view CellGlyph(ScreenCharacter character, bool utf8Terminal, GlyphScratch& scratch) {
  if (!IsLocaleCharacter(character)) return CellGlyph(static_cast<char>(character), utf8Terminal);
  std::mbstate_t state{};
  const auto wide = static_cast<wchar_t>(character & ~kLocaleCharacter);
  const std::size_t length = std::wcrtomb(scratch.data(), wide, &state);
  if (length == static_cast<std::size_t>(-1)) return "?";
  return {scratch.data(), length};
}

}  // namespace enzsplit
