#pragma once

#include <cstdint>
#include <optional>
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

// How the console leaves the terminal when the run ends.
enum class Ending {
  AtCursor,   // the screen as it stands, the cursor where the program's cursor is
  FreshLine,  // the same, then the start of the next line if the cursor stands inside one, for
              // text written after the console is done
  Break,      // the user stopped the run (Ctrl-C): the screen as the break found it, "^C" in the
              // terminal's own colours, the cursor at the start of the next line
};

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
  // scan code comes with the next call. Nothing when the user asked to stop (Ctrl-C), before or
  // while waiting: the break is a key event the program acts on like any other.
  virtual std::optional<std::uint8_t> NextKey() = 0;
  // Whether NextKey would return at once (a key, or a break, is waiting).
  virtual bool KeyWaiting() = 0;
  // Brings the terminal up to date after a resize or a resume that came while the program waited
  // elsewhere (a file that does not open yet): called by what waits, before it waits again.
  virtual void CatchUp() {}

  // Gives the terminal back in its own modes, left as `ending` says. Ends nothing else: the
  // program returns its status itself. Safe to call more than once; only the first counts.
  virtual void Finish(Ending ending = Ending::AtCursor) = 0;
};

}  // namespace enzsplit
