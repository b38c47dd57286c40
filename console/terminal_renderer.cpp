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
  ResetAttributes();
  output_.AppendCapability(caps_.clearScreen);
  for (auto& row : known_) row.fill(false);
  cursorColumn_ = cursorRow_ = 1;
}

void TerminalRenderer::ResetAttributes() {
  output_.AppendCapability(caps_.exitAttributes);
  coloursKnown_ = false;
  boldOn_ = false;
}

void TerminalRenderer::MoveTo(int column, int row) {
  if (column == cursorColumn_ && row == cursorRow_) return;
  output_.AppendCapability(TerminfoParameterised(caps_.cursorAddress, row - 1, column - 1));
  cursorColumn_ = column;
  cursorRow_ = row;
}

void TerminalRenderer::SetColours(std::uint8_t foreground, std::uint8_t background) {
  if (coloursKnown_ && foreground == foreground_ && background == background_) return;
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
  const int lastRow = std::min(rows_, kScreenRows);
  const int lastColumn = std::min(columns_, kScreenColumns);
  for (int row = 1; row <= lastRow; ++row) {
    for (int column = 1; column <= lastColumn; ++column) {
      const Cell& cell = model.At(column, row);
      bool& known = known_[row - 1][column - 1];
      Cell& shown = shown_[row - 1][column - 1];
      if (known && shown == cell) continue;
      // Without delayed wrapping, the bottom-right corner of the terminal would scroll it.
      const bool corner = column == columns_ && row == rows_;
      if (corner && caps_.autoMargins && !caps_.lateWrap) continue;
      MoveTo(column, row);
      SetColours(cell.foreground, cell.background);
      output_.Append(CellGlyph(cell.character, utf8_));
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
  const ScreenPosition cursor = model.Cursor();
  if (cursor.column <= columns_ && cursor.row <= rows_) MoveTo(cursor.column, cursor.row);
}

}  // namespace enzsplit
