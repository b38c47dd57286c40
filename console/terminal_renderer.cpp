#include "console/terminal_renderer.h"

#include <algorithm>

#include "console/cell_glyph.h"
#include "console/terminfo.h"

namespace enzsplit {
namespace {

// PC colour number to ANSI colour number (PC: black blue green cyan red magenta brown grey).
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

void TerminalRenderer::ClearTerminal(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  hiddenRows_ = std::max(0, kScreenRows - rows);
  ResetAttributes();
  output_.AppendCapability(caps_.clearScreen);
  for (auto& row : known_) row.fill(false);
  cursorColumn_ = 1;  // clearing homes the cursor
  cursorRow_ = hiddenRows_ + 1;
}

void TerminalRenderer::ResetAttributes() {
  output_.AppendCapability(caps_.exitAttributes);
  coloursKnown_ = false;
  boldOn_ = false;
}

void TerminalRenderer::MoveTo(int column, int row) {
  if (column == cursorColumn_ && row == cursorRow_) return;
  output_.AppendCapability(
      TerminfoParameterised(caps_.cursorAddress, row - hiddenRows_ - 1, column - 1));
  cursorColumn_ = column;
  cursorRow_ = row;
}

void TerminalRenderer::SetColours(std::uint8_t foreground, std::uint8_t background) {
  if (coloursKnown_ && foreground == foreground_ && background == background_) return;
  if (foreground == kLightGrey && background == kBlack) {
    // The PC's default text colours are the terminal's own: the user's theme, light or dark.
    ResetAttributes();
    output_.AppendCapability(caps_.originalPair);
    foreground_ = foreground;
    background_ = background;
    coloursKnown_ = true;
    return;
  }
  const bool bright = foreground >= 8;
  const bool ansi = caps_.ansiForeground && caps_.ansiBackground;
  const bool pc = !ansi && caps_.pcForeground && caps_.pcBackground;
  const bool brightColours = ansi && caps_.colours >= 16;
  const bool wantBold = bright && !brightColours;
  if (boldOn_ && !wantBold) ResetAttributes();
  if (wantBold && !boldOn_) {
    output_.AppendCapability(caps_.bold);
    boldOn_ = true;
  }
  const int base = foreground & 7;
  if (ansi && caps_.colours >= 8) {
    output_.AppendCapability(TerminfoParameterised(
        caps_.ansiForeground, kAnsiOfPc[base] + (brightColours && bright ? 8 : 0)));
    output_.AppendCapability(
        TerminfoParameterised(caps_.ansiBackground, kAnsiOfPc[background & 7]));
  } else if (pc && caps_.colours >= 8) {
    output_.AppendCapability(TerminfoParameterised(caps_.pcForeground, base));
    output_.AppendCapability(TerminfoParameterised(caps_.pcBackground, background & 7));
  }
  foreground_ = foreground;
  background_ = background;
  coloursKnown_ = true;
}

void TerminalRenderer::Render(const ScreenModel& model) {
  const int lastRow = std::min(rows_ + hiddenRows_, kScreenRows);
  const int lastColumn = std::min(columns_, kScreenColumns);
  GlyphScratch scratch;
  for (int row = hiddenRows_ + 1; row <= lastRow; ++row) {
    for (int column = 1; column <= lastColumn; ++column) {
      const Cell& cell = model.At(column, row);
      bool& known = known_[row - 1][column - 1];
      Cell& shown = shown_[row - 1][column - 1];
      if (known && shown == cell) continue;
      // Without delayed wrapping, the bottom-right corner of the terminal would scroll it.
      const bool corner = column == columns_ && row - hiddenRows_ == rows_;
      if (corner && caps_.autoMargins && !caps_.lateWrap) continue;
      MoveTo(column, row);
      SetColours(cell.foreground, cell.background);
      output_.Append(CellGlyph(cell.character, utf8_, scratch));
      shown = cell;
      known = true;
      // After the terminal's last column the cursor position depends on the terminal.
      if (column == columns_) {
        cursorColumn_ = cursorRow_ = 0;
      } else {
        ++cursorColumn_;
      }
    }
  }
  // A cursor on a row out of view waits on the terminal's top row.
  const ScreenPosition cursor = model.Cursor();
  const int cursorRow = std::max(cursor.row, hiddenRows_ + 1);
  if (cursor.column <= columns_ && cursorRow - hiddenRows_ <= rows_) {
    MoveTo(cursor.column, cursorRow);
  }
}

}  // namespace enzsplit
