#include "console/terminal_console.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "console/input_wait.h"
#include "console/signals.h"
#include "console/terminfo.h"
#include "console/visible_text.h"

namespace enzsplit {
namespace {

// How long the bytes of one key string may straggle: a lone ESC is ESC after this.
constexpr int kKeyStringWaitMs = 100;
constexpr char kCtrlC = 3;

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
      terminal_(outputFd),
      renderer_(caps_, terminal_, utf8) {}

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
  if (keyboardMode_ || finished_) return;
  if (::tcgetattr(input_, &savedModes_) != 0) return;
  termios raw = savedModes_;
  // Keys one at a time, unechoed, Enter as CR; Ctrl-C and Ctrl-Z still raise their signals.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(input_, TCSADRAIN, &raw);
  terminal_.AppendCapability(caps_.keypadOn);

  // What a signal handler sends if the process stops or dies while the terminal is ours,
  // expanded now because a handler cannot call terminfo.
  std::string restore;
  for (const char* capability : {caps_.exitAttributes, caps_.keypadOff, caps_.cursorNormal}) {
    TerminfoExpand(capability, restore);
  }
  SetEmergencyRestore(input_, output_, savedModes_, restore);
  keyboardMode_ = true;
}

void TerminalConsole::LeaveKeyboardMode() {
  if (!keyboardMode_) return;
  terminal_.AppendCapability(caps_.keypadOff);
  terminal_.Flush();
  ::tcsetattr(input_, TCSADRAIN, &savedModes_);
  ClearEmergencyRestore();
  keyboardMode_ = false;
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
    keyboardMode_ = false;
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
  model_.PutText(text);
  if (!fullScreen_ && !finished_) {
    terminal_.Append(VisibleText(text));
    terminal_.Flush();
    lineModeMidLine_ = lineModeMidLine_ || !text.empty();
  }
}

void TerminalConsole::PutLine(std::string_view text) {
  EndOnBreak();
  model_.PutLine(text);
  if (!fullScreen_ && !finished_) {
    terminal_.Append(VisibleText(text));
    terminal_.Append("\r\n");
    terminal_.Flush();
    lineModeMidLine_ = false;
  }
}

void TerminalConsole::ReadAvailableInput() {
  const std::size_t room = pending_.size() - pendingSize_;
  if (room == 0) return;
  long n = ::read(input_, pending_.data() + pendingSize_, room);
  if (n > 0) {
    pendingSize_ += static_cast<std::size_t>(n);
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    // The terminal is gone (hang-up): there will be no more keys; answer ESC.
    pending_[pendingSize_++] = 27;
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
  bool complete = false;
  for (;;) {
    const std::string_view pending(pending_.data(), pendingSize_);
    DecodedKey key = decoder_.Decode(pending, complete || pendingSize_ == pending_.size());
    if (key.kind == DecodedKey::Kind::NeedMore) {
      const int timeout = pendingSize_ == 0 ? -1 : kKeyStringWaitMs;
      switch (WaitForInput(input_, timeout)) {
        case InputWait::Ready:
          ReadAvailableInput();
          break;
        case InputWait::Signal:
          HandleSignalNotes();
          break;
        case InputWait::Timeout:
          complete = true;
          break;
      }
      continue;
    }
    std::memmove(pending_.data(), pending_.data() + key.length, pendingSize_ - key.length);
    pendingSize_ -= key.length;
    complete = false;
    switch (key.kind) {
      case DecodedKey::Kind::Plain:
        if (key.code == kCtrlC) {
          NoteBreakRequest();
          EndOnBreak();
        }
        return key.code;
      case DecodedKey::Kind::Extended:
        heldScanCode_ = key.code;
        return 0;
      default:
        break;  // a report that is no key
    }
  }
}

bool TerminalConsole::KeyWaiting() {
  EndOnBreak();
  if (heldScanCode_ >= 0 || pendingSize_ > 0) return true;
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
  if (fullScreen_ || keyboardMode_) terminal_.AppendCapability(caps_.cursorNormal);
  LeaveKeyboardMode();
  terminal_.Flush();
  finished_ = true;
}

}  // namespace enzsplit
