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
    switch (input_.ReadByte(size_ == 0 ? -1 : kKeyStringWaitMs, byte)) {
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

}  // namespace enzsplit
