#include "console/descriptor_key_input.h"

#include <unistd.h>

#include <cerrno>

#include "console/input_wait.h"

namespace enzsplit {

KeyInput::Event DescriptorKeyInput::ReadByte(int timeoutMs, char& byte) {
  for (;;) {
    switch (WaitForInput(fd_, timeoutMs)) {
      case InputWait::Timeout:
        return Event::Timeout;
      case InputWait::Signal:
        return Event::Signal;
      case InputWait::Ready:
        break;
    }
    const long n = ::read(fd_, &byte, 1);
    if (n == 1) return Event::Byte;
    if (n < 0 && errno == EINTR) return Event::Signal;
    if (n < 0 && errno == EAGAIN) continue;
    return Event::End;
  }
}

}  // namespace enzsplit
