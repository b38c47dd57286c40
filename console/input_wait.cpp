#include "console/input_wait.h"

#include <poll.h>

#include <cerrno>

#include "console/signals.h"

namespace enzsplit {

InputWait WaitForInput(int fd, int timeoutMs) {
  AwaitForeground(fd);
  pollfd watched[2] = {{fd, POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}};
  const nfds_t count = watched[1].fd >= 0 ? 2 : 1;
  int ready = ::poll(watched, count, timeoutMs);
  if (ready < 0) return errno == EINTR ? InputWait::Signal : InputWait::Ready;
  if (ready == 0) return InputWait::Timeout;
  if (count == 2 && (watched[1].revents & POLLIN)) {
    DrainSignalWake();
    return InputWait::Signal;
  }
  return InputWait::Ready;
}

}  // namespace enzsplit
