#pragma once

#include <string>
#include <vector>

#include "console/key_reader.h"

namespace enzsplit::testing {

// Bytes as they arrive at a keyboard: each chunk after a gap of `gapMs` since the one before.
struct Arrival {
  int gapMs;
  std::string bytes;
};

// A keyboard with a clock of its own: a wait shorter than the gap before the next byte times
// out and uses up that much of the gap; after the last byte the input ends.
class ScriptedKeyInput final : public KeyInput {
 public:
  explicit ScriptedKeyInput(const std::vector<Arrival>& arrivals) {
    for (const Arrival& arrival : arrivals) {
      for (std::size_t i = 0; i < arrival.bytes.size(); ++i) {
        bytes_.push_back({i == 0 ? arrival.gapMs : 0, arrival.bytes[i]});
      }
    }
  }

  Event ReadByte(int timeoutMs, char& byte) override {
    if (next_ == bytes_.size()) return Event::End;
    Timed& timed = bytes_[next_];
    if (timeoutMs >= 0 && timed.gapMs > timeoutMs) {
      timed.gapMs -= timeoutMs;
      return Event::Timeout;
    }
    byte = timed.byte;
    ++next_;
    return Event::Byte;
  }
  std::size_t bytesRead() const { return next_; }
  std::size_t size() const { return bytes_.size(); }
  char ByteAt(std::size_t index) const { return bytes_[index].byte; }

 private:
  struct Timed {
    int gapMs;
    char byte;
  };
  std::vector<Timed> bytes_;
  std::size_t next_ = 0;
};

}  // namespace enzsplit::testing
