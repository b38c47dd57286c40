// Feeds arbitrary terminal input to the key decoder: every byte string must come apart into
// keys and dropped reports, each taking at least one byte and never more than there are.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "console/key_decoder.h"

namespace {

using enzsplit::DecodedKey;
using enzsplit::KeyBinding;
using enzsplit::KeyDecoder;

// Key strings of an xterm-like terminal, including ones that are prefixes of others.
const KeyBinding kBindings[] = {
    {"\x1bOP", 59},  {"\x1bOQ", 60},  {"\x1b[15~", 63}, {"\x1b[24~", 134}, {"\x1bOA", 72},
    {"\x1b[A", 72},  {"\x1b[1~", 71}, {"\x1b[H", 71},   {"\x1b[3~", 83},   {"\x1b[2~", 82},
    {"\x1b[5~", 73}, {"\x1b[6~", 81}, {"\x7f", 83},     {"\x1b[11~", 59},  {"\x1b[[A", 59},
};

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const KeyDecoder decoder(kBindings);
  std::string_view pending(reinterpret_cast<const char*>(data), size);
  while (!pending.empty()) {
    const DecodedKey incomplete = decoder.Decode(pending, false);
    const DecodedKey key = decoder.Decode(pending, true);
    Require(key.kind != DecodedKey::Kind::NeedMore, "complete input always decodes");
    Require(key.length >= 1 && key.length <= pending.size(), "a key takes at least one byte");
    if (incomplete.kind != DecodedKey::Kind::NeedMore) {
      Require(incomplete.kind == key.kind && incomplete.length == key.length &&
                  incomplete.code == key.code,
              "waiting longer does not change a decided key");
    }
    if (key.kind == DecodedKey::Kind::Plain) Require(key.length == 1, "a plain key is one byte");
    pending.remove_prefix(key.length);
  }
  return 0;
}
