#pragma once

#include <cstdint>

#include "console/pc_keys.h"
#include "console/text_console.h"

namespace enzsplit {

struct KeyStroke {
  bool extended;         // a key without a character (function and cursor keys)
  std::uint8_t code;     // the character code, or the scan code of an extended key
  bool isBreak = false;  // the user asked to stop (Ctrl-C): no key, the run ends

  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// One key: a 0 followed at once by another code is an extended key with that scan code. A break
// is a key stroke of its own.
KeyStroke NextKeyStroke(TextConsole& console);

}  // namespace enzsplit
