#pragma once

#include <array>
#include <optional>

#include "console/key_decoder.h"

namespace enzsplit {

// What the console needs of the terminal, all read from its terminfo entry.
struct TerminalCapabilities {
  const char* cursorAddress = nullptr;   // cup
  const char* clearScreen = nullptr;     // clear
  const char* exitAttributes = nullptr;  // sgr0
  const char* bold = nullptr;
  const char* ansiForeground = nullptr;  // setaf (ANSI colour order)
  const char* ansiBackground = nullptr;  // setab
  const char* pcForeground = nullptr;    // setf (the PC's own colour order)
  const char* pcBackground = nullptr;    // setb
  const char* keypadOn = nullptr;        // smkx
  const char* keypadOff = nullptr;       // rmkx
  const char* cursorNormal = nullptr;    // cnorm
  const char* originalPair = nullptr;    // op: the terminal's default colours
  int colours = 0;
  int columns = 80;
  int rows = 24;
  bool autoMargins = false;     // am: writing the last column may move to the next row
  bool lateWrap = false;        // xenl: the move happens only with the next character
  bool withoutPadding = false;  // xon or npc: delays are not sent as pad characters

  std::array<KeyBinding, 22> keys{};

  // Reads the entry named by TERM for the terminal on `fd`. Nothing when there is none, or it
  // lacks cursor addressing or clearing: such a terminal gets the plain-line console.
  static std::optional<TerminalCapabilities> Load(int fd);
};

}  // namespace enzsplit
