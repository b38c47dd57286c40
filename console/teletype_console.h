#pragma once

#include <string>

#include "console/console_keys.h"
#include "console/console_write.h"
#include "console/keyboard_mode.h"
#include "console/text_console.h"

namespace enzsplit {

// The console for scripts, logs and pipes, and for terminals terminfo cannot drive: text goes to
// standard output as plain lines, shown visibly (VisibleText). Keys come through the same key
// path as on the full screen: from a terminal, key strings are decoded (F1's ESC O P is F1) and
// the keyboard is read unechoed, key by key, while a key is awaited; from a pipe or a file every
// byte is one key ("\0;" is F1). The end of input counts as ESC.
class TeletypeConsole final : public TextConsole {
 public:
  TeletypeConsole(int inputFd, int outputFd, int keyStringWaitMs = KeyReader::kKeyStringWaitMs);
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
  std::optional<std::uint8_t> NextKey() override;
  bool KeyWaiting() override;
  void Finish(Ending ending = Ending::AtCursor) override;

 private:
  void Write(std::string_view text, bool endLine);
  void EndOpenLine();
  void Flush();

  // A screen's lines go out together, when a key is awaited or the console finishes (or once
  // this much is held): one write, not one a line.
  static constexpr std::size_t kHeldBytes = 4096;
  std::string pending_;

  ConsoleWriter output_;
  KeyboardMode keyboard_;
  ConsoleKeys keys_;
  bool midLine_ = false;
  bool finished_ = false;
};

}  // namespace enzsplit
