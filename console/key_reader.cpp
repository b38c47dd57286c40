#include "console/key_reader.h"

#include <cstring>
#include <string_view>

namespace enzsplit {

void KeyReader::Consume(std::size_t length) {
  std::memmove(pending_.data(), pending_.data() + length, size_ - length);
  size_ -= length;
  consumed_ += length;
  complete_ = false;
}

KeyReader::Event KeyReader::Next(DecodedKey& key) {
  for (;;) {
    const bool full = size_ == pending_.size();
    key = decoder_.Decode({pending_.data(), size_}, complete_ || full);
    if (key.kind == DecodedKey::Kind::Ignored) {
      Consume(key.length);
      continue;
    }
    if (key.kind != DecodedKey::Kind::NeedMore) {
      Consume(key.length);
      return Event::Key;
    }
    char byte;
    switch (input_.ReadByte(size_ == 0 ? -1 : keyStringWaitMs_, byte)) {
      case KeyInput::Event::Byte:
        pending_[size_++] = byte;
        break;
      case KeyInput::Event::Timeout:
        complete_ = true;
        break;
      case KeyInput::Event::Signal:
        return Event::Signal;
      case KeyInput::Event::End:
        if (size_ == 0) return Event::End;
        complete_ = true;
        break;
    }
  }
}

int KeyStringWaitFromEnvironment(const char* escDelay) {
  if (escDelay == nullptr || *escDelay == '\0') return KeyReader::kKeyStringWaitMs;
  int value = 0;
  for (const char* c = escDelay; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return KeyReader::kKeyStringWaitMs;
    value = value * 10 + (*c - '0');
    if (value > 10000) return KeyReader::kKeyStringWaitMs;
  }
  return value;
}

}  // namespace enzsplit
