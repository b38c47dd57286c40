#include "console/terminal_console.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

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

std::unique_ptr<TerminalConsole> TerminalConsole::Open(int inputFd, int outputFd,
                                                       int keyStringWaitMs) {
  auto caps = TerminalCapabilities::Load(outputFd);
  if (!caps) return nullptr;
  return std::unique_ptr<TerminalConsole>(
      new TerminalConsole(inputFd, outputFd, *caps, LocaleIsUtf8(), keyStringWaitMs));
}

TerminalConsole::TerminalConsole(int inputFd, int outputFd, const TerminalCapabilities& caps,
                                 bool utf8, int keyStringWaitMs)
    : output_(outputFd),
      caps_(caps),
      keys_(inputFd, KeyDecoder(caps_.keys), keyStringWaitMs),
      keyboard_(inputFd, outputFd),
      terminal_(outputFd, caps_.withoutPadding),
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

// The cursor to the start of the terminal's last row, then a line end: the terminal scrolls the
// screen up by one row and the cursor stands on a fresh line below it.
std::string TerminalConsole::MoveBelowScreen() const {
  int columns, rows;
  QuerySize(columns, rows);
  std::string text;
  TerminfoExpand(TerminfoParameterised(caps_.cursorAddress, rows - 1, 0), text,
                 caps_.withoutPadding);
  return text + "\r\n";
}

// What a signal handler sends if the process stops or dies while the terminal is ours, and when
// it continues after a stop; expanded now because a handler cannot call terminfo. On the full
// screen the shell's prompt then comes on a fresh line below the screen, not over its last row.
void TerminalConsole::SetEmergencyTexts() {
  std::string restore, resume;
  TerminfoExpand(caps_.exitAttributes, restore, caps_.withoutPadding);
  if (fullScreen_) restore += MoveBelowScreen();
  for (const char* capability : {caps_.keypadOff, caps_.cursorNormal}) {
    TerminfoExpand(capability, restore, caps_.withoutPadding);
  }
  TerminfoExpand(caps_.keypadOn, resume, caps_.withoutPadding);
  keyboard_.SetTexts(restore, resume);
}

void TerminalConsole::EnterKeyboardMode() {
  if (keyboard_.active() || finished_) return;
  keyboard_.Enter({}, {});
  if (!keyboard_.active()) return;
  SetEmergencyTexts();
  terminal_.AppendCapability(caps_.keypadOn);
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
  SetEmergencyTexts();
  ClearWholeTerminal();
}

void TerminalConsole::Show() {
  if (!fullScreen_) return;
  renderer_.Render(model_);
  // Every frame ends in the terminal's own attributes, so that an end no handler sees (SIGKILL)
  // leaves no colour set for the shell; the next frame sets them again.
  renderer_.ResetAttributes();
  terminal_.Flush();
}

void TerminalConsole::HandleSignalNotes() {
  // Back from Ctrl-Z (the handler has set the keyboard mode again) or resized: the picture on
  // the terminal is unknown, and the last row may have moved.
  const bool resumed = TakeResumeNote(), resized = TakeResizeNote();
  if ((resumed || resized) && fullScreen_) {
    SetEmergencyTexts();
    RedrawAll();
  }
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
  model_.PutCharacters(ScreenText(text, utf8_));
  if (!fullScreen_ && !finished_) {
    terminal_.Append(VisibleText(text));
    terminal_.Flush();
    lineModeMidLine_ = lineModeMidLine_ || !text.empty();
  }
}

void TerminalConsole::PutLine(std::string_view text) {
  model_.PutCharactersLine(ScreenText(text, utf8_));
  if (!fullScreen_ && !finished_) {
    terminal_.Append(VisibleText(text));
    terminal_.Append("\r\n");
    terminal_.Flush();
    lineModeMidLine_ = false;
  }
}

std::optional<std::uint8_t> TerminalConsole::NextKey() {
  EnterKeyboardMode();
  Show();
  return keys_.Next([this] { HandleSignalNotes(); });
}

void TerminalConsole::CatchUp() {
  if (finished_) return;
  TakeTerminalIfForegroundAgain();
  HandleSignalNotes();
}

bool TerminalConsole::KeyWaiting() {
  EnterKeyboardMode();
  return keys_.Waiting([this] { HandleSignalNotes(); });
}

void TerminalConsole::Finish(Ending ending) {
  if (finished_) return;
  if (fullScreen_) {
    // A stop or a resize since the last key wait left the terminal's picture unknown.
    const bool resumed = TakeResumeNote(), resized = TakeResizeNote();
    if (resumed || resized) ClearWholeTerminal();
    Show();
    if (ending == Ending::Break) {
      // The screen stays as the break found it; "^C" goes on a line of its own below it, as a
      // shell shows a break, and the prompt comes on the clean line after.
      terminal_.Append(MoveBelowScreen());
      terminal_.Append("^C\r\n");
    } else if (ending == Ending::FreshLine && model_.Cursor().column != 1) {
      terminal_.Append("\r\n");
    }
  } else if (ending == Ending::Break) {
    terminal_.Append("^C\r\n");
  } else if (ending == Ending::FreshLine && lineModeMidLine_) {
    terminal_.Append("\r\n");
  }
  if (fullScreen_ || keyboard_.active()) terminal_.AppendCapability(caps_.cursorNormal);
  LeaveKeyboardMode();
  terminal_.Flush();
  finished_ = true;
}

}  // namespace enzsplit
