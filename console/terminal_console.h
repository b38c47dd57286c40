#pragma once

#include <memory>

#include "console/console_keys.h"
#include "console/keyboard_mode.h"
#include "console/screen_model.h"
#include "console/terminal_capabilities.h"
#include "console/terminal_output.h"
#include "console/terminal_renderer.h"
#include "console/text_console.h"

namespace enzsplit {

// The console on a real terminal. Until the program first draws a screen, text lines go out at
// the terminal's cursor in its own colours, leaving the rest of the screen alone. Text is shown
// as the locale decodes it, never as controls (VisibleText, ScreenText). The first
// window, clear or cursor operation takes the terminal over: raw keyboard, keypad in application
// mode, the terminal cleared and the 80x25 screen shown at its top-left, kept up to date before
// every key wait. There is no alternate screen: what the program leaves is what stays.
class TerminalConsole final : public TextConsole {
 public:
  // Nothing when the terminal's description lacks what the console needs.
  static std::unique_ptr<TerminalConsole> Open(int inputFd, int outputFd,
                                               int keyStringWaitMs = KeyReader::kKeyStringWaitMs);
  ~TerminalConsole() override;

  void DefineWindow(int x1, int y1, int x2, int y2) override;
  void SetForeground(int colour) override { model_.SetForeground(colour); }
  void SetBackground(int colour) override { model_.SetBackground(colour); }
  void ClearWindow() override;
  void MoveCursor(int x, int y) override;
  void PutText(std::string_view text) override;
  void PutLine(std::string_view text) override;
  std::optional<std::uint8_t> NextKey() override;
  bool KeyWaiting() override;
  void CatchUp() override;
  void Finish(Ending ending = Ending::AtCursor) override;

 private:
  TerminalConsole(int inputFd, int outputFd, const TerminalCapabilities& caps, bool utf8,
                  int keyStringWaitMs);

  void TakeOverScreen();
  void EnterKeyboardMode();
  void SetEmergencyTexts();
  std::string MoveBelowScreen() const;
  void LeaveKeyboardMode();
  void ClearWholeTerminal();
  void RedrawAll();
  void HandleSignalNotes();
  void Show();
  void QuerySize(int& columns, int& rows) const;

  int output_;
  TerminalCapabilities caps_;
  ConsoleKeys keys_;
  KeyboardMode keyboard_;
  TerminalOutput terminal_;
  TerminalRenderer renderer_;
  ScreenModel model_;
  bool utf8_;
  bool fullScreen_ = false;
  bool finished_ = false;
  bool lineModeMidLine_ = false;
};

}  // namespace enzsplit
