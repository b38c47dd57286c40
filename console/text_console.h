#pragma once

#include <cstdint>
#include <string_view>

namespace enzsplit {

// IBM PC text colours.
enum IbmColour : int {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kYellow = 14,
};

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// Exit status after a break request (Ctrl-C).
inline constexpr int kBreakExitStatus = 255;

// The text console the program draws on: an 80x25 screen with a window, a cursor and colours,
// and a PC-style keyboard. Coordinates are 1-based; cursor positions are relative to the window.
class TextConsole {
 public:
  virtual ~TextConsole() = default;

  virtual void DefineWindow(int x1, int y1, int x2, int y2) = 0;
  virtual void SetForeground(int colour) = 0;
  virtual void SetBackground(int colour) = 0;
  virtual void ClearWindow() = 0;
  virtual void MoveCursor(int x, int y) = 0;
  virtual void PutText(std::string_view text) = 0;
  virtual void PutLine(std::string_view text) = 0;

  // Waits for a key and returns its character code; a key without a character returns 0 and its
  // scan code comes with the next call.
  virtual std::uint8_t NextKey() = 0;
  virtual bool KeyWaiting() = 0;

  // Leaves the screen as it now stands and gives the terminal back in its own modes, with the
  // cursor where the program's cursor is, or at the start of the next line when `freshLine` is
  // set and the cursor stands inside a line (for text written after the console is done).
  // Safe to call more than once.
  virtual void Finish(bool freshLine = false) = 0;

  // Acts on a break (Ctrl-C): "^C" and a line end at the cursor, the terminal given back, and
  // the process ends with kBreakExitStatus. The consoles call it themselves at their next text
  // output or key read after a break; the shell calls it when a file operation was given up.
  [[noreturn]] virtual void EndWithBreak() = 0;
};

}  // namespace enzsplit
