#include "console/keyboard_mode.h"

#include <cerrno>

#include "console/signals.h"

namespace enzsplit {
namespace {

// Sets the modes once output has drained; a signal during the wait (Ctrl-C does not restart
// calls) must not leave the terminal half-set.
void SetModes(int fd, const termios& modes) {
  AwaitForeground(fd);
  while (::tcsetattr(fd, TCSADRAIN, &modes) != 0 && errno == EINTR) {
  }
}

}  // namespace

void KeyboardMode::Enter(std::string_view restoreText, std::string_view resumeText) {
  if (active_) return;
  termios saved{};
  if (::tcgetattr(input_, &saved) != 0) return;
  saved_ = saved;
  termios raw = saved;
  // ICANON off: each key is read as it is typed, not after Enter.
  // ECHO off: keys do not appear on the screen.
  // IEXTEN off: Ctrl-V and Ctrl-O reach the program instead of the line discipline.
  // ISIG stays on: Ctrl-C, Ctrl-Z and Ctrl-\ still signal.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  // ICRNL, INLCR, IGNCR off: Enter arrives as CR (13), as on a PC.
  // IXON off: Ctrl-S and Ctrl-Q are keys, not flow control.
  // ISTRIP off: all eight bits of a byte arrive.
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  // One byte is enough for read() to return, with no timer.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // TCSADRAIN, not TCSAFLUSH: output is finished first and typed-ahead input is kept.
  SetModes(input_, raw);
  raw_ = raw;
  active_ = true;
  SetTexts(restoreText, resumeText);
}

void KeyboardMode::SetTexts(std::string_view restoreText, std::string_view resumeText) {
  if (active_) SetEmergencyRestore(input_, output_, saved_, raw_, restoreText, resumeText);
}

void KeyboardMode::Leave() {
  if (!active_) return;
  SetModes(input_, saved_);
  ClearEmergencyRestore();
  active_ = false;
}

}  // namespace enzsplit
