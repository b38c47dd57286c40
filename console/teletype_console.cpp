#include "console/teletype_console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "console/input_wait.h"
#include "console/pc_keys.h"
#include "console/signals.h"
#include "text/visible_text.h"

namespace enzsplit {
namespace {

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    long n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // console output that cannot be delivered is dropped
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

void TeletypeConsole::Write(std::string_view text, bool endLine) {
  std::string line = VisibleText(text);
  if (endLine) line += '\n';
  WriteAll(output_, line);
  midLine_ = endLine ? false : (midLine_ || !text.empty());
}

void TeletypeConsole::EndOnBreak() {
  if (BreakRequested()) EndWithBreak();
}

void TeletypeConsole::EndWithBreak() {
  Write("^C", true);
  Finish();
  std::exit(kBreakExitStatus);
}

void TeletypeConsole::PutText(std::string_view text) {
  EndOnBreak();
  Write(text, false);
}

void TeletypeConsole::PutLine(std::string_view text) {
  EndOnBreak();
  Write(text, true);
}

std::uint8_t TeletypeConsole::NextKey() {
  for (;;) {
    EndOnBreak();
    if (inputEnded_) return kEscapeCode;
    if (TakeResumeNote()) keyboard_.ForgetAfterStop();  // the stop gave the modes back
    keyboard_.Enter({});
    if (WaitForInput(input_, -1) == InputWait::Signal) continue;
    unsigned char byte;
    long n = ::read(input_, &byte, 1);
    if (n == 1) return byte;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    inputEnded_ = true;  // end of input (or input that cannot be read) is ESC from now on
  }
}

bool TeletypeConsole::KeyWaiting() {
  EndOnBreak();
  if (inputEnded_) return true;
  pollfd watched{input_, POLLIN, 0};
  return ::poll(&watched, 1, 0) > 0;
}

void TeletypeConsole::EndOpenLine() {
  if (midLine_) Write("", true);
}

void TeletypeConsole::Finish(bool) {
  EndOpenLine();
  keyboard_.Leave();
}

}  // namespace enzsplit
