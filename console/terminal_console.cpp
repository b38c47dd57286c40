#include "console/terminal_console.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "console/input_wait.h"
#include "console/pc_keys.h"
#include "console/screen_text.h"
#include "console/signals.h"
#include "console/terminfo.h"
#include "text/visible_text.h"

namespace enzsplit {
namespace {

// The terminal speaks the locale's encoding.
bool LocaleIsUtf8() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = ::nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace

std::unique_ptr<TerminalConsole> TerminalConsole::Open(int inputFd, int outputFd) {
  auto caps = TerminalCapabilities::Load(outputFd);
  if (!caps) return nullptr;
  return std::unique_ptr<TerminalConsole>(
      new TerminalConsole(inputFd, outputFd, *caps, LocaleIsUtf8()));
}

TerminalConsole::TerminalConsole(int inputFd, int outputFd, const TerminalCapabilities& caps,
                                 bool utf8)
    : input_(inputFd),
      output_(outputFd),
      caps_(caps),
      decoder_(caps_.keys),
      keyInput_(inputFd),
      keys_(decoder_, keyInput_),
      keyboard_(inputFd, outputFd),
      terminal_(outputFd),
      renderer_(caps_, terminal_, utf8),
      utf8_(utf8) {}

TerminalConsole::~TerminalConsole() {
  Finish();
}

void TerminalConsole::QuerySize(int& columns, int& rows) const {
  winsize size{};
  if (::ioctl(output_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns = size.ws_col;
    rows = size.ws_row;
  } else {
    columns = caps_.columns;
    rows = caps_.rows;
  }
}

void TerminalConsole::EnterKeyboardMode() {
  if (keyboard_.active() || finished_) return;
  // What a signal handler sends if the process stops or dies while the terminal is ours,
  // expanded now because a handler cannot call terminfo.
  std::string restore;
  for (const char* capability : {caps_.exitAttributes, caps_.keypadOff, caps_.cursorNormal}) {
    TerminfoExpand(capability, restore);
  }
  keyboard_.Enter(restore);
  if (keyboard_.active()) terminal_.AppendCapability(caps_.keypadOn);
}

void TerminalConsole::LeaveKeyboardMode() {
  if (!keyboard_.active()) return;
  terminal_.AppendCapability(caps_.keypadOff);
  terminal_.Flush();
  keyboard_.Leave();
}

void TerminalConsole::ClearWholeTerminal() {
  int columns, rows;
  QuerySize(columns, rows);
  renderer_.ClearTerminal(columns, rows);
}

void TerminalConsole::RedrawAll() {
  ClearWholeTerminal();
  Show();
}

void TerminalConsole::TakeOverScreen() {
  if (fullScreen_ || finished_) return;
  EnterKeyboardMode();
  fullScreen_ = true;
  ClearWholeTerminal();
}

void TerminalConsole::Show() {
  if (!fullScreen_) return;
  renderer_.Render(model_);
  terminal_.Flush();
}

void TerminalConsole::HandleSignalNotes() {
  if (TakeResumeNote()) {
    // Back from Ctrl-Z: the terminal was given back on stopping; take it again.
    keyboard_.ForgetAfterStop();
    EnterKeyboardMode();
    if (fullScreen_) RedrawAll();
  }
  if (TakeResizeNote() && fullScreen_) RedrawAll();
  EndOnBreak();
}

void TerminalConsole::EndOnBreak() {
  if (BreakRequested() && !finished_) EndWithBreak();
}

void TerminalConsole::EndWithBreak() {
  if (!finished_) {
    model_.PutLine("^C");
    if (!fullScreen_) terminal_.Append("^C\r\n");
    Finish();
  }
  std::exit(kBreakExitStatus);
}

void TerminalConsole::DefineWindow(int x1, int y1, int x2, int y2) {
  TakeOverScreen();
  model_.DefineWindow(x1, y1, x2, y2);
}

void TerminalConsole::ClearWindow() {
  TakeOverScreen();
  model_.ClearWindow();
}

void TerminalConsole::MoveCursor(int x, int y) {
  TakeOverScreen();
  model_.MoveCursor(x, y);
}

void TerminalConsole::PutText(std::string_view text) {
  EndOnBreak();
  model_.PutCharacters(ScreenText(text, utf8_));
  if (!fullScreen_ && !finished_) {
    terminal_.Append(VisibleText(text));
    terminal_.Flush();
    lineModeMidLine_ = lineModeMidLine_ || !text.empty();
  }
}

void TerminalConsole::PutLine(std::string_view text) {
  EndOnBreak();
  model_.PutCharactersLine(ScreenText(text, utf8_));
  if (!fullScreen_ && !finished_) {
    terminal_.Append(VisibleText(text));
    terminal_.Append("\r\n");
    terminal_.Flush();
    lineModeMidLine_ = false;
  }
}

std::uint8_t TerminalConsole::NextKey() {
  EndOnBreak();
  if (heldScanCode_ >= 0) {
    const auto code = static_cast<std::uint8_t>(heldScanCode_);
    heldScanCode_ = -1;
    return code;
  }
  EnterKeyboardMode();
  Show();
  for (;;) {
    DecodedKey key;
    switch (keys_.Next(key)) {
      case KeyReader::Event::Signal:
        HandleSignalNotes();
        continue;
      case KeyReader::Event::End:
        // The terminal is gone (hang-up): there will be no more keys; answer ESC.
        return kEscapeCode;
      case KeyReader::Event::Key:
        break;
    }
    if (key.kind == DecodedKey::Kind::Extended) {
      heldScanCode_ = key.code;
      return 0;
    }
    if (key.code == kCtrlCCode) {  // a terminal whose ISIG is off sends Ctrl-C as a byte
      NoteBreakRequest();
      EndOnBreak();
    }
    return key.code;
  }
}

bool TerminalConsole::KeyWaiting() {
  EndOnBreak();
  if (heldScanCode_ >= 0 || keys_.HasPending()) return true;
  EnterKeyboardMode();
  for (;;) {
    switch (WaitForInput(input_, 0)) {
      case InputWait::Ready:
        return true;
      case InputWait::Timeout:
        return false;
      case InputWait::Signal:
        HandleSignalNotes();
        break;  // then look again
    }
  }
}

void TerminalConsole::Finish(bool freshLine) {
  if (finished_) return;
  if (fullScreen_) {
    // A stop or a resize since the last key wait left the terminal's picture unknown.
    const bool resumed = TakeResumeNote(), resized = TakeResizeNote();
    if (resumed || resized) ClearWholeTerminal();
    Show();
    renderer_.ResetAttributes();
    if (freshLine && model_.Cursor().column != 1) terminal_.Append("\r\n");
  } else if (freshLine && lineModeMidLine_) {
    terminal_.Append("\r\n");
  }
  if (fullScreen_ || keyboard_.active()) terminal_.AppendCapability(caps_.cursorNormal);
  LeaveKeyboardMode();
  terminal_.Flush();
  finished_ = true;
}

}  // namespace enzsplit
