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

// What xterm, VT220, rxvt and the Linux console send for the function, cursor and editing keys,
// in either keypad mode: understood after the terminal's own terminfo strings, so that these keys
// mean the same when TERM does not quite match the terminal.
std::span<const KeyBinding> CommonKeyBindings();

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

  friend bool operator==(const DecodedKey&, const DecodedKey&) = default;
};

// Turns raw terminal input into keys. The terminal's key strings, then the common ones, become
// extended keys; an unknown complete control sequence (ESC [ or ESC O) is one extended key with
// scan code 0, never a burst of keys. ESC followed by anything that cannot continue a key string
// is ESC alone, the rest left for the next key; a NUL byte is Ctrl-2.
class KeyDecoder {
 public:
  explicit KeyDecoder(std::span<const KeyBinding> bindings) : bindings_(bindings) {}

  // A decoder for input that is no keyboard (a pipe, a file): every byte is one key as it
  // stands, a NUL included, so a script writes "\0;" for F1 as a PC program reads it.
  static KeyDecoder BytesAsKeys() { return KeyDecoder({}, false); }

  // Whether key strings are decoded (a keyboard), or every byte is a key (BytesAsKeys).
  bool DecodesKeyStrings() const { return keyStrings_; }

  // `complete` says no more bytes are coming soon (the short wait after ESC has passed).
  DecodedKey Decode(std::string_view pending, bool complete) const;

 private:
  KeyDecoder(std::span<const KeyBinding> bindings, bool keyStrings)
      : bindings_(bindings), keyStrings_(keyStrings) {}
  DecodedKey DecodeEscapeSequence(std::string_view pending, bool complete) const;

  std::span<const KeyBinding> bindings_;
  bool keyStrings_ = true;
};

}  // namespace enzsplit
