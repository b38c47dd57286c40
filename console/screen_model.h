#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/text_console.h"
#include "text/bounded_text.h"

namespace enzsplit {

// What a cell holds: a byte of the PC's character set (0-255), or, marked with
// kLocaleCharacter, a character decoded from the user's locale (a path as the user named it).
using ScreenCharacter = char32_t;
inline constexpr ScreenCharacter kLocaleCharacter = 0x01000000;

constexpr bool IsLocaleCharacter(ScreenCharacter character) {
  return (character & kLocaleCharacter) != 0;
}

struct Cell {
  ScreenCharacter character = ' ';
  std::uint8_t foreground = kLightGrey;
  std::uint8_t background = kBlack;

  friend bool operator==(const Cell&, const Cell&) = default;
};

struct ScreenPosition {
  int column;  // 1-80
  int row;     // 1-25
};

// In-memory 80x25 text screen: cells, the current window, cursor and colours. Implements the
// console's drawing operations exactly; the backends show it or stand in for it.
class ScreenModel {
 public:
  void DefineWindow(int x1, int y1, int x2, int y2);
  void SetForeground(int colour) { foreground_ = static_cast<std::uint8_t>(colour & 15); }
  void SetBackground(int colour) { background_ = static_cast<std::uint8_t>(colour & 7); }
  void ClearWindow();
  void MoveCursor(int x, int y);
  // Every byte becomes one cell; nothing is interpreted as a control character.
  void PutText(std::string_view text);
  void PutLine(std::string_view text);
  // The same for characters already decoded, one cell each.
  void PutCharacters(std::u32string_view characters);
  void PutCharactersLine(std::u32string_view characters);

  // 1-based screen coordinates.
  const Cell& At(int column, int row) const { return cells_[row - 1][column - 1]; }
  // The cursor in screen coordinates.
  ScreenPosition Cursor() const { return {left_ + cursorX_ - 1, top_ + cursorY_ - 1}; }
  // One screen row's PC bytes ('?' for a locale character).
  BoundedText<kScreenColumns> RowText(int row) const;

 private:
  int Width() const { return right_ - left_ + 1; }
  int Height() const { return bottom_ - top_ + 1; }
  void NextRow();
  void ScrollWindowUp();
  void FillRow(int row);
  void Put(ScreenCharacter character);

  std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells_{};
  int left_ = 1, top_ = 1, right_ = kScreenColumns, bottom_ = kScreenRows;
  int cursorX_ = 1, cursorY_ = 1;  // relative to the window
  std::uint8_t foreground_ = kLightGrey;
  std::uint8_t background_ = kBlack;
};

}  // namespace enzsplit
