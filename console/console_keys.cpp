#include "console/console_keys.h"

#include "console/input_wait.h"
#include "console/pc_keys.h"
#include "console/signals.h"

namespace enzsplit {

std::optional<std::uint8_t> ConsoleKeys::Decoded(const DecodedKey& key) {
  if (key.kind == DecodedKey::Kind::Extended) {
    heldScanCode_ = key.code;
    return 0;
  }
  if (key.code == kCtrlCCode && decoder_.DecodesKeyStrings()) {
    // A keyboard whose ISIG is off sends Ctrl-C as a byte: the same break.
    NoteBreakRequest();
    return std::nullopt;
  }
  return key.code;
}

bool ConsoleKeys::InputReady(bool& signalled) {
  switch (WaitForInput(inputFd_, 0)) {
    case InputWait::Ready:
      return true;
    case InputWait::Timeout:
      return false;
    case InputWait::Signal:
      signalled = true;
      return false;
  }
  return false;
}

}  // namespace enzsplit
