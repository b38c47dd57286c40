#pragma once

#include <cstdint>

namespace enzsplit {

// Character codes and PC scan codes the program names.
inline constexpr std::uint8_t kEscapeCode = 27;
inline constexpr std::uint8_t kCtrlCCode = 3;

inline constexpr std::uint8_t kCtrl2ScanCode = 3;  // Ctrl-2 (Ctrl-@, Ctrl-Space): NUL
inline constexpr std::uint8_t kF1ScanCode = 59;
inline constexpr std::uint8_t kF2ScanCode = 60;
inline constexpr std::uint8_t kF3ScanCode = 61;
inline constexpr std::uint8_t kF4ScanCode = 62;
inline constexpr std::uint8_t kF5ScanCode = 63;
inline constexpr std::uint8_t kF6ScanCode = 64;
inline constexpr std::uint8_t kF7ScanCode = 65;
inline constexpr std::uint8_t kF8ScanCode = 66;
inline constexpr std::uint8_t kF9ScanCode = 67;
inline constexpr std::uint8_t kF10ScanCode = 68;
inline constexpr std::uint8_t kHomeScanCode = 71;
inline constexpr std::uint8_t kUpScanCode = 72;
inline constexpr std::uint8_t kPageUpScanCode = 73;
inline constexpr std::uint8_t kLeftScanCode = 75;
inline constexpr std::uint8_t kRightScanCode = 77;
inline constexpr std::uint8_t kEndScanCode = 79;
inline constexpr std::uint8_t kDownScanCode = 80;
inline constexpr std::uint8_t kPageDownScanCode = 81;
inline constexpr std::uint8_t kInsertScanCode = 82;
inline constexpr std::uint8_t kDeleteScanCode = 83;
inline constexpr std::uint8_t kF11ScanCode = 133;
inline constexpr std::uint8_t kF12ScanCode = 134;

}  // namespace enzsplit
