#pragma once

#include "console/key_reader.h"

namespace enzsplit {

// Key bytes from a descriptor (the terminal), one read() per byte. Waiting wakes for a noted
// signal. The end of input, or input that cannot be read (a hang-up), is End.
class DescriptorKeyInput final : public KeyInput {
 public:
  explicit DescriptorKeyInput(int fd) : fd_(fd) {}
  Event ReadByte(int timeoutMs, char& byte) override;

 private:
  int fd_;
};

}  // namespace enzsplit
