#pragma once

#include <array>

#include "console/screen_model.h"
#include "console/terminal_capabilities.h"
#include "console/terminal_output.h"

namespace enzsplit {

// Shows a ScreenModel on a terminal, sending only the cells that changed since the last frame.
// The screen stands at the top left, except that its last row is always the terminal's last
// row: on a terminal of fewer than 25 rows the top rows go out of view (row 1 of every screen is
// empty). A narrower terminal shows the left part. Colours are mapped from the PC's order to the
// terminal's; bright foregrounds are bright colours on terminals with 16 or more colours, bold on
// others; light grey on black, the PC's own default, is the terminal's default colours.
class TerminalRenderer {
 public:
  TerminalRenderer(const TerminalCapabilities& caps, TerminalOutput& output, bool utf8Terminal)
      : caps_(caps), output_(output), utf8_(utf8Terminal) {}

  // Clears the whole terminal and forgets the last frame; the next Render draws every cell.
  void ClearTerminal(int columns, int rows);
  void Render(const ScreenModel& model);
  // Back to the terminal's own attributes.
  void ResetAttributes();

 private:
  // `row` is a screen row; it is shown `hiddenRows_` rows higher on the terminal.
  void MoveTo(int column, int row);
  void SetColours(std::uint8_t foreground, std::uint8_t background);

  const TerminalCapabilities& caps_;
  TerminalOutput& output_;
  bool utf8_;
  int columns_ = kScreenColumns;
  int rows_ = kScreenRows;
  int hiddenRows_ = 0;  // screen rows above the terminal's top
  std::array<std::array<Cell, kScreenColumns>, kScreenRows> shown_{};
  std::array<std::array<bool, kScreenColumns>, kScreenRows> known_{};
  int cursorColumn_ = 0;  // terminal cursor in screen coordinates, 1-based; 0 when unknown
  int cursorRow_ = 0;
  bool coloursKnown_ = false;
  bool boldOn_ = false;
  std::uint8_t foreground_ = 0;
  std::uint8_t background_ = 0;
};

}  // namespace enzsplit
