#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace enzsplit {

// A key string of the terminal and the PC scan code it stands for.
struct KeyBinding {
  std::string_view sequence;
  std::uint8_t scanCode;
};

struct DecodedKey {
  enum class Kind {
    NeedMore,  // the bytes so far may be the start of a longer key string
    Plain,     // a key with a character: `code`
    Extended,  // a key without a character: scan code `code` (0 for a key with no PC code)
    Ignored,   // a report that is no key (mouse, focus): drop `length` bytes
  };
  Kind kind;
  std::uint8_t code = 0;
  std::size_t length = 0;
};

// Turns raw terminal input into keys. Known key strings become extended keys; an unknown escape
// sequence is one extended key with scan code 0, never a burst of keys; a lone ESC is ESC.
class KeyDecoder {
 public:
  explicit KeyDecoder(std::span<const KeyBinding> bindings) : bindings_(bindings) {}

  // `complete` says no more bytes are coming soon (the short wait after ESC has passed).
  DecodedKey Decode(std::string_view pending, bool complete) const;

 private:
  DecodedKey DecodeEscapeSequence(std::string_view pending, bool complete) const;

  std::span<const KeyBinding> bindings_;
};

}  // namespace enzsplit
