#include "console/key_decoder.h"

#include "console/pc_keys.h"

namespace enzsplit {
namespace {

constexpr char kEscape = '\x1b';

constexpr KeyBinding kCommonBindings[] = {
    // F1-F4: VT100/xterm (SS3), VT220/rxvt, Linux console.
    {"\x1bOP", kF1ScanCode},
    {"\x1b[11~", kF1ScanCode},
    {"\x1b[[A", kF1ScanCode},
    {"\x1bOQ", kF2ScanCode},
    {"\x1b[12~", kF2ScanCode},
    {"\x1b[[B", kF2ScanCode},
    {"\x1bOR", kF3ScanCode},
    {"\x1b[13~", kF3ScanCode},
    {"\x1b[[C", kF3ScanCode},
    {"\x1bOS", kF4ScanCode},
    {"\x1b[14~", kF4ScanCode},
    {"\x1b[[D", kF4ScanCode},
    {"\x1b[15~", kF5ScanCode},
    {"\x1b[[E", kF5ScanCode},
    {"\x1b[17~", kF6ScanCode},
    {"\x1b[18~", kF7ScanCode},
    {"\x1b[19~", kF8ScanCode},
    {"\x1b[20~", kF9ScanCode},
    {"\x1b[21~", kF10ScanCode},
    {"\x1b[23~", kF11ScanCode},
    {"\x1b[24~", kF12ScanCode},
    // Cursor keys in normal (CSI) and application (SS3) mode.
    {"\x1b[A", kUpScanCode},
    {"\x1bOA", kUpScanCode},
    {"\x1b[B", kDownScanCode},
    {"\x1bOB", kDownScanCode},
    {"\x1b[C", kRightScanCode},
    {"\x1bOC", kRightScanCode},
    {"\x1b[D", kLeftScanCode},
    {"\x1bOD", kLeftScanCode},
    // Home and End: xterm (CSI, SS3), VT220 and Linux (1~ 4~), rxvt (7~ 8~).
    {"\x1b[H", kHomeScanCode},
    {"\x1bOH", kHomeScanCode},
    {"\x1b[1~", kHomeScanCode},
    {"\x1b[7~", kHomeScanCode},
    {"\x1b[F", kEndScanCode},
    {"\x1bOF", kEndScanCode},
    {"\x1b[4~", kEndScanCode},
    {"\x1b[8~", kEndScanCode},
    {"\x1b[2~", kInsertScanCode},
    {"\x1b[3~", kDeleteScanCode},
    {"\x1b[5~", kPageUpScanCode},
    {"\x1b[6~", kPageDownScanCode},
};

// The longest binding in `bindings` that `pending` starts with, and whether a longer one could
// still match when more bytes come.
struct BindingMatch {
  const KeyBinding* longest = nullptr;
  bool longerPossible = false;
};

void Match(std::span<const KeyBinding> bindings, std::string_view pending, BindingMatch& match) {
  for (const KeyBinding& binding : bindings) {
    if (binding.sequence.empty()) continue;
    if (pending.starts_with(binding.sequence)) {
      if (!match.longest || binding.sequence.size() > match.longest->sequence.size()) {
        match.longest = &binding;
      }
    } else if (binding.sequence.starts_with(pending)) {
      match.longerPossible = true;
    }
  }
}

using Kind = DecodedKey::Kind;

bool InRange(char c, int low, int high) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= low && byte <= high;
}

// Control sequence after "ESC [": parameters 0x30-0x3F, intermediates 0x20-0x2F, a final byte
// 0x40-0x7E. Mouse and focus reports are dropped; anything else is one unknown key.
DecodedKey DecodeControlSequence(std::string_view pending, bool complete) {
  constexpr std::size_t kStart = 2;
  if (pending.size() > kStart && pending[kStart] == 'M') {  // X10 mouse: ESC [ M b x y
    if (pending.size() >= 6) return {Kind::Ignored, 0, 6};
    return complete ? DecodedKey{Kind::Ignored, 0, pending.size()} : DecodedKey{Kind::NeedMore};
  }
  const bool sgrMouse = pending.size() > kStart && pending[kStart] == '<';
  std::size_t i = kStart;
  while (i < pending.size() && InRange(pending[i], 0x30, 0x3F)) ++i;
  while (i < pending.size() && InRange(pending[i], 0x20, 0x2F)) ++i;
  if (i == pending.size()) {
    return complete ? DecodedKey{Kind::Extended, 0, i} : DecodedKey{Kind::NeedMore};
  }
  if (!InRange(pending[i], 0x40, 0x7E)) return {Kind::Extended, 0, i};  // broken off
  const bool focusReport = i == kStart && (pending[i] == 'I' || pending[i] == 'O');
  if (sgrMouse || focusReport) return {Kind::Ignored, 0, i + 1};
  return {Kind::Extended, 0, i + 1};
}

}  // namespace

std::span<const KeyBinding> CommonKeyBindings() {
  return kCommonBindings;
}

DecodedKey KeyDecoder::Decode(std::string_view pending, bool complete) const {
  if (pending.empty()) return {Kind::NeedMore};
  if (!keyStrings_) return {Kind::Plain, static_cast<std::uint8_t>(pending[0]), 1};

  // The terminal's own strings first: where both know a string, terminfo's meaning holds.
  BindingMatch own, common;
  Match(bindings_, pending, own);
  Match(kCommonBindings, pending, common);
  if ((own.longerPossible || common.longerPossible) && !complete) return {Kind::NeedMore};
  const KeyBinding* longest = own.longest;
  if (common.longest && (!longest || common.longest->sequence.size() > longest->sequence.size())) {
    longest = common.longest;
  }
  if (longest) return {Kind::Extended, longest->scanCode, longest->sequence.size()};

  if (pending[0] == '\0') return {Kind::Extended, kCtrl2ScanCode, 1};
  if (pending[0] != kEscape) return {Kind::Plain, static_cast<std::uint8_t>(pending[0]), 1};
  return DecodeEscapeSequence(pending, complete);
}

DecodedKey KeyDecoder::DecodeEscapeSequence(std::string_view pending, bool complete) const {
  if (pending.size() == 1) {
    return complete ? DecodedKey{Kind::Plain, kEscapeCode, 1} : DecodedKey{Kind::NeedMore};
  }
  if (pending.size() == 2 && complete && (pending[1] == '[' || pending[1] == 'O')) {
    // Nothing followed the introducer in time: ESC, then that character, as typed.
    return {Kind::Plain, kEscapeCode, 1};
  }
  switch (pending[1]) {
    case '[':
      return DecodeControlSequence(pending, complete);
    case 'O':  // single shift: ESC O and one more byte
      return pending.size() >= 3 ? DecodedKey{Kind::Extended, 0, 3} : DecodedKey{Kind::NeedMore};
    default:
      // ESC and a byte that continues no key string: two keys, as on a PC. An Alt key is thereby
      // ESC, the safe reading: a quick ESC then x cancels rather than runs.
      return {Kind::Plain, kEscapeCode, 1};
  }
}

}  // namespace enzsplit
