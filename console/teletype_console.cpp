#include "console/teletype_console.h"

#include <unistd.h>

#include "text/visible_text.h"

namespace enzsplit {
namespace {

// A keyboard's key strings are decoded; a pipe's bytes are keys as they stand.
KeyDecoder DecoderFor(int inputFd) {
  return ::isatty(inputFd) ? KeyDecoder({}) : KeyDecoder::BytesAsKeys();
}

}  // namespace

TeletypeConsole::TeletypeConsole(int inputFd, int outputFd, int keyStringWaitMs)
    : output_(outputFd),
      keyboard_(inputFd, outputFd),
      keys_(inputFd, DecoderFor(inputFd), keyStringWaitMs) {}

void TeletypeConsole::Write(std::string_view text, bool endLine) {
  pending_ += VisibleText(text);
  if (endLine) pending_ += '\n';
  if (pending_.size() >= kHeldBytes) Flush();
  midLine_ = endLine ? false : (midLine_ || !text.empty());
}

void TeletypeConsole::PutText(std::string_view text) {
  Write(text, false);
}

void TeletypeConsole::PutLine(std::string_view text) {
  Write(text, true);
}

void TeletypeConsole::Flush() {
  if (pending_.empty()) return;
  output_.Write(pending_);
  pending_.clear();
}

std::optional<std::uint8_t> TeletypeConsole::NextKey() {
  Flush();
  keyboard_.Enter({}, {});
  return keys_.Next([] {});
}

bool TeletypeConsole::KeyWaiting() {
  Flush();
  keyboard_.Enter({}, {});
  return keys_.Waiting([] {});
}

void TeletypeConsole::EndOpenLine() {
  if (midLine_) Write("", true);
}

void TeletypeConsole::Finish(Ending ending) {
  if (finished_) return;
  finished_ = true;
  // A break shows as a shell shows one: "^C" where the text stands, then a new line.
  if (ending == Ending::Break) Write("^C", true);
  EndOpenLine();
  Flush();
  keyboard_.Leave();
}

}  // namespace enzsplit
