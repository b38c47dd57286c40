#include "console/key_decoder.h"

namespace enzsplit {
namespace {

constexpr char kEscape = '\x1b';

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

DecodedKey KeyDecoder::Decode(std::string_view pending, bool complete) const {
  if (pending.empty()) return {Kind::NeedMore};

  const KeyBinding* longest = nullptr;
  bool longerPossible = false;
  for (const KeyBinding& binding : bindings_) {
    if (binding.sequence.empty()) continue;
    if (pending.starts_with(binding.sequence)) {
      if (!longest || binding.sequence.size() > longest->sequence.size()) longest = &binding;
    } else if (binding.sequence.starts_with(pending)) {
      longerPossible = true;
    }
  }
  if (longerPossible && !complete) return {Kind::NeedMore};
  if (longest) return {Kind::Extended, longest->scanCode, longest->sequence.size()};

  if (pending[0] != kEscape) return {Kind::Plain, static_cast<std::uint8_t>(pending[0]), 1};
  return DecodeEscapeSequence(pending, complete);
}

DecodedKey KeyDecoder::DecodeEscapeSequence(std::string_view pending, bool complete) const {
  if (pending.size() == 1) {
    return complete ? DecodedKey{Kind::Plain, 27, 1} : DecodedKey{Kind::NeedMore};
  }
  switch (pending[1]) {
    case kEscape:
      return {Kind::Plain, 27, 1};  // the first ESC was a key of its own
    case '[':
      return DecodeControlSequence(pending, complete);
    case 'O':  // single shift: ESC O and one more byte
      if (pending.size() >= 3) return {Kind::Extended, 0, 3};
      return complete ? DecodedKey{Kind::Extended, 0, pending.size()} : DecodedKey{Kind::NeedMore};
    default:
      return {Kind::Extended, 0, 2};  // ESC and a character: a key with Alt held
  }
}

}  // namespace enzsplit
