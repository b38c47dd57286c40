#include "console/terminal_capabilities.h"

#include <cstring>

#include "console/terminfo.h"

namespace enzsplit {
namespace {

// Terminfo key names and the PC scan codes of those keys.
struct KeyName {
  const char* capability;
  std::uint8_t scanCode;
};
constexpr KeyName kKeyNames[] = {
    {"kf1", 59},   {"kf2", 60},   {"kf3", 61},   {"kf4", 62},   {"kf5", 63},   {"kf6", 64},
    {"kf7", 65},   {"kf8", 66},   {"kf9", 67},   {"kf10", 68},  {"kf11", 133}, {"kf12", 134},
    {"khome", 71}, {"kcuu1", 72}, {"kpp", 73},   {"kcub1", 75}, {"kcuf1", 77}, {"kend", 79},
    {"kcud1", 80}, {"knp", 81},   {"kich1", 82}, {"kdch1", 83},
};
static_assert(std::size(kKeyNames) == std::tuple_size_v<decltype(TerminalCapabilities::keys)>);

}  // namespace

std::optional<TerminalCapabilities> TerminalCapabilities::Load(int fd) {
  if (!TerminfoSetup(fd)) return std::nullopt;

  TerminalCapabilities caps;
  caps.cursorAddress = TerminfoString("cup");
  caps.clearScreen = TerminfoString("clear");
  if (caps.cursorAddress == nullptr || caps.clearScreen == nullptr) return std::nullopt;
  caps.exitAttributes = TerminfoString("sgr0");
  caps.bold = TerminfoString("bold");
  caps.ansiForeground = TerminfoString("setaf");
  caps.ansiBackground = TerminfoString("setab");
  caps.pcForeground = TerminfoString("setf");
  caps.pcBackground = TerminfoString("setb");
  caps.keypadOn = TerminfoString("smkx");
  caps.keypadOff = TerminfoString("rmkx");
  caps.cursorNormal = TerminfoString("cnorm");
  caps.originalPair = TerminfoString("op");
  caps.colours = TerminfoNumber("colors");
  if (int columns = TerminfoNumber("cols"); columns > 0) caps.columns = columns;
  if (int rows = TerminfoNumber("lines"); rows > 0) caps.rows = rows;
  caps.autoMargins = TerminfoFlag("am");
  caps.lateWrap = TerminfoFlag("xenl");
  caps.withoutPadding = TerminfoFlag("xon") || TerminfoFlag("npc");

  for (std::size_t i = 0; i < caps.keys.size(); ++i) {
    const char* sequence = TerminfoString(kKeyNames[i].capability);
    caps.keys[i] = {sequence ? std::string_view(sequence) : std::string_view(),
                    kKeyNames[i].scanCode};
  }
  return caps;
}

}  // namespace enzsplit
