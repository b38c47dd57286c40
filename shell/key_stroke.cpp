/*
 * Joins the console's key codes into single key strokes.
 */
#include "shell/key_stroke.h"

namespace enzsplit {

KeyStroke NextKeyStroke(TextConsole& console) {
  constexpr KeyStroke kBreak{false, 0, true};
  std::optional<std::uint8_t> code = console.NextKey();
  if (!code) return kBreak;
  bool extended = false;
  // A 0 with nothing waiting stays an ordinary key, so no second read blocks for a code that may
  // never come.
  if (console.KeyWaiting()) {
    extended = (*code == 0);
    if (extended) code = console.NextKey();
    if (!code) return kBreak;
  }
  return {extended, *code};
}

}  // namespace enzsplit
