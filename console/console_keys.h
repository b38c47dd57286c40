#pragma once

#include <cstdint>
#include <optional>

#include "console/descriptor_key_input.h"
#include "console/key_decoder.h"
#include "console/key_reader.h"
#include "console/pc_keys.h"
#include "console/signals.h"

namespace enzsplit {

// The one key path of both consoles: bytes from the input descriptor, decoded into keys, handed
// out as a PC program reads them (a key without a character is 0, then its scan code with the
// next call). A break (Ctrl-C, as a signal or as a byte) comes out as nothing; the end of input
// is ESC from then on.
class ConsoleKeys {
 public:
  ConsoleKeys(int inputFd, KeyDecoder decoder, int keyStringWaitMs)
      : inputFd_(inputFd),
        input_(inputFd),
        decoder_(decoder),
        reader_(decoder_, input_, keyStringWaitMs) {}
  ConsoleKeys(const ConsoleKeys&) = delete;
  ConsoleKeys& operator=(const ConsoleKeys&) = delete;

  // Waits for the next key code; `onSignal` runs for every other noted signal (a resize, a
  // resume) while waiting. Nothing when the user asked to stop.
  template <typename OnSignal>
  std::optional<std::uint8_t> Next(OnSignal onSignal);
  // Whether the next call to Next returns at once: a key (or its rest) is read, or input or a
  // break is waiting.
  template <typename OnSignal>
  bool Waiting(OnSignal onSignal);

 private:
  std::optional<std::uint8_t> Decoded(const DecodedKey& key);
  bool InputReady(bool& signalled);

  int inputFd_;
  DescriptorKeyInput input_;
  KeyDecoder decoder_;
  KeyReader reader_;
  int heldScanCode_ = -1;
  bool ended_ = false;
};

template <typename OnSignal>
std::optional<std::uint8_t> ConsoleKeys::Next(OnSignal onSignal) {
  if (BreakRequested()) return std::nullopt;
  if (heldScanCode_ >= 0) {
    const auto code = static_cast<std::uint8_t>(heldScanCode_);
    heldScanCode_ = -1;
    return code;
  }
  for (;;) {
    if (ended_) return kEscapeCode;
    DecodedKey key;
    switch (reader_.Next(key)) {
      case KeyReader::Event::Signal:
        if (BreakRequested()) return std::nullopt;
        onSignal();
        continue;
      case KeyReader::Event::End:
        ended_ = true;  // a closed input or a terminal gone: ESC from now on
        continue;
      case KeyReader::Event::Key:
        return Decoded(key);
    }
  }
}

template <typename OnSignal>
bool ConsoleKeys::Waiting(OnSignal onSignal) {
  for (;;) {
    if (BreakRequested() || ended_ || heldScanCode_ >= 0 || reader_.HasPending()) return true;
    bool signalled = false;
    const bool ready = InputReady(signalled);
    if (!signalled) return ready;
    if (!BreakRequested()) onSignal();
  }
}

}  // namespace enzsplit
