#pragma once

#include <array>

#include "console/screen_model.h"
#include "console/terminal_capabilities.h"
#include "console/terminal_output.h"

namespace enzsplit {

// Shows a ScreenModel at the top-left of a terminal, sending only the cells that changed since
// the last frame. Colours are mapped from the PC's order to the terminal's; bright foregrounds
// are bright colours on terminals with 16 or more colours, bold on others.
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
  void MoveTo(int column, int row);
  void SetColours(std::uint8_t foreground, std::uint8_t background);

  const TerminalCapabilities& caps_;
  TerminalOutput& output_;
  bool utf8_;
  int columns_ = kScreenColumns;
  int rows_ = kScreenRows;
  std::array<std::array<Cell, kScreenColumns>, kScreenRows> shown_{};
  std::array<std::array<bool, kScreenColumns>, kScreenRows> known_{};
  int cursorColumn_ = 0;  // terminal cursor, 1-based; 0 when unknown
  int cursorRow_ = 0;
  bool coloursKnown_ = false;
  bool boldOn_ = false;
  std::uint8_t foreground_ = 0;
  std::uint8_t background_ = 0;
};

}  // namespace enzsplit
