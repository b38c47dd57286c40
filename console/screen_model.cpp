#include "console/screen_model.h"

#include <algorithm>

namespace enzsplit {

void ScreenModel::DefineWindow(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kScreenColumns || y2 > kScreenRows || x1 > x2 || y1 > y2) return;
  left_ = x1;
  top_ = y1;
  right_ = x2;
  bottom_ = y2;
  cursorX_ = cursorY_ = 1;
}

void ScreenModel::FillRow(int row) {
  for (int column = left_; column <= right_; ++column) {
    cells_[row - 1][column - 1] = Cell{' ', foreground_, background_};
  }
}

void ScreenModel::ClearWindow() {
  for (int row = top_; row <= bottom_; ++row) FillRow(row);
  cursorX_ = cursorY_ = 1;
}

void ScreenModel::MoveCursor(int x, int y) {
  if (x < 1 || y < 1 || x > Width() || y > Height()) return;
  cursorX_ = x;
  cursorY_ = y;
}

void ScreenModel::ScrollWindowUp() {
  for (int row = top_; row < bottom_; ++row) {
    std::copy(cells_[row].begin() + left_ - 1, cells_[row].begin() + right_,
              cells_[row - 1].begin() + left_ - 1);
  }
  FillRow(bottom_);
}

void ScreenModel::NextRow() {
  cursorX_ = 1;
  if (cursorY_ == Height()) {
    ScrollWindowUp();
  } else {
    ++cursorY_;
  }
}

void ScreenModel::Put(ScreenCharacter character) {
  cells_[top_ + cursorY_ - 2][left_ + cursorX_ - 2] = Cell{character, foreground_, background_};
  if (cursorX_ == Width()) {
    NextRow();
  } else {
    ++cursorX_;
  }
}

void ScreenModel::PutText(std::string_view text) {
  for (char byte : text) Put(static_cast<unsigned char>(byte));
}

void ScreenModel::PutLine(std::string_view text) {
  PutText(text);
  NextRow();
}

void ScreenModel::PutCharacters(std::u32string_view characters) {
  for (ScreenCharacter character : characters) Put(character);
}

void ScreenModel::PutCharactersLine(std::u32string_view characters) {
  PutCharacters(characters);
  NextRow();
}

BoundedText<kScreenColumns> ScreenModel::RowText(int row) const {
  BoundedText<kScreenColumns> text;
  for (const Cell& cell : cells_[row - 1]) {
    text.Append(IsLocaleCharacter(cell.character) ? '?' : static_cast<char>(cell.character));
  }
  return text;
}

}  // namespace enzsplit
