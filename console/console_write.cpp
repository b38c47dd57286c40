#include "console/console_write.h"

#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "console/signals.h"

namespace enzsplit {
namespace {

// After a break, how long the output may take to accept more: long enough for a busy terminal
// to take the text that gives it back, short enough that Ctrl-C still ends the program at once.
constexpr int kBreakWaitMs = 200;

}  // namespace

bool ConsoleWriter::TakesMoreSoon() {
  if (stuck_) return false;
  pollfd output = {fd_, POLLOUT, 0};
  int ready;
  do ready = ::poll(&output, 1, kBreakWaitMs);
  while (ready < 0 && errno == EINTR);
  stuck_ = ready <= 0 || (output.revents & POLLOUT) == 0;
  return !stuck_;
}

void ConsoleWriter::Write(std::string_view bytes) {
  if (!BreakRequested()) AwaitForeground(fd_);
  while (!bytes.empty()) {
    const bool broken = BreakRequested();
    if (broken && !TakesMoreSoon()) return;
    // After a break, at most what a pipe takes at once when it has room, so the write cannot
    // wait for long either.
    const std::size_t size = broken ? std::min<std::size_t>(bytes.size(), PIPE_BUF) : bytes.size();
    const long n = ::write(fd_, bytes.data(), size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace enzsplit
