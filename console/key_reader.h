#pragma once

#include <array>
#include <cstddef>

#include "console/key_decoder.h"

namespace enzsplit {

// Where a key reader gets its bytes: one at a time, with a time limit.
class KeyInput {
 public:
  enum class Event { Byte, Timeout, Signal, End };

  virtual ~KeyInput() = default;
  // Waits up to `timeoutMs` (negative: without limit) for one byte and reads only that byte.
  virtual Event ReadByte(int timeoutMs, char& byte) = 0;
};

// One key out of the terminal's bytes. It reads only the bytes the key needs: one, then more
// only while they can still continue a key string, waiting at most kKeyStringWaitMs for each.
// A byte read that turns out to start the next key stays here for the next call.
class KeyReader {
 public:
  // How long the bytes of one key string may straggle by default: a lone ESC is ESC after this.
  static constexpr int kKeyStringWaitMs = 100;

  enum class Event {
    Key,     // `key` is a Plain or Extended key
    Signal,  // a signal was noted while waiting; call again after acting on it
    End,     // the input has ended and nothing is left
  };

  KeyReader(const KeyDecoder& decoder, KeyInput& input, int keyStringWaitMs = kKeyStringWaitMs)
      : decoder_(decoder), input_(input), keyStringWaitMs_(keyStringWaitMs) {}

  Event Next(DecodedKey& key);
  // A byte of a next key has already been read.
  bool HasPending() const { return size_ > 0; }
  // How many bytes have gone into keys and dropped reports so far.
  std::size_t consumed() const { return consumed_; }

 private:
  void Consume(std::size_t length);

  const KeyDecoder& decoder_;
  KeyInput& input_;
  int keyStringWaitMs_;
  std::array<char, 32> pending_{};
  std::size_t size_ = 0;
  bool complete_ = false;  // no more bytes came in time for the key under way
  std::size_t consumed_ = 0;
};

// The wait for the rest of a key string, from the ESCDELAY variable ncurses users know
// (milliseconds, 0 to 10000); the default when it is unset or not such a number.
int KeyStringWaitFromEnvironment(const char* escDelay);

}  // namespace enzsplit
