#pragma once

#include "console/keyboard_mode.h"
#include "console/text_console.h"

namespace enzsplit {

// The console for scripts, logs and pipes, and for terminals terminfo cannot drive: text goes to
// standard output as plain lines, shown visibly (VisibleText). Keys are the bytes of standard
// input, one byte one key; the end of input counts as ESC. When standard input is a terminal, it
// is read key by key and unechoed while a key is awaited.
class TeletypeConsole final : public TextConsole {
 public:
  TeletypeConsole(int inputFd, int outputFd)
      : input_(inputFd), output_(outputFd), keyboard_(inputFd, outputFd) {}
  ~TeletypeConsole() override { Finish(); }

  // A new window, a clear or a cursor move starts a new line if one is open, so every screen
  // starts on a line of its own; otherwise they print nothing.
  void DefineWindow(int, int, int, int) override { EndOpenLine(); }
  void SetForeground(int) override {}
  void SetBackground(int) override {}
  void ClearWindow() override { EndOpenLine(); }
  void MoveCursor(int, int) override { EndOpenLine(); }
  void PutText(std::string_view text) override;
  void PutLine(std::string_view text) override;
  std::uint8_t NextKey() override;
  bool KeyWaiting() override;
  void Finish(bool freshLine = false) override;
  [[noreturn]] void EndWithBreak() override;

 private:
  void Write(std::string_view text, bool endLine);
  void EndOpenLine();
  void EndOnBreak();

  int input_;
  int output_;
  KeyboardMode keyboard_;
  bool midLine_ = false;
  bool inputEnded_ = false;
};

}  // namespace enzsplit
