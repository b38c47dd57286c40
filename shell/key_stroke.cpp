#include "shell/key_stroke.h"

namespace enzsplit {

KeyStroke NextKeyStroke(TextConsole& console) {
  std::uint8_t code = console.NextKey();
  bool extended = false;
  if (console.KeyWaiting()) {
    extended = (code == 0);
    if (extended) code = console.NextKey();
  }
  return {extended, code};
}

}  // namespace enzsplit
