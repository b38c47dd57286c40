// Feeds arbitrary terminal input, with arbitrary gaps between its bytes, to the key reader: the
// input comes apart into keys and dropped reports, each key what its bytes say, every byte used
// once, and the reader never waits for bytes it does not need.
//
// Input layout: chunks of [gap in milliseconds][length][bytes...].
#include <cstdint>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "console/key_reader.h"
#include "console/pc_keys.h"
#include "fuzz/fuzz_require.h"
#include "tests/support/scripted_key_input.h"

namespace {

using enzsplit::DecodedKey;
using enzsplit::KeyBinding;
using enzsplit::KeyDecoder;
using enzsplit::KeyReader;
using enzsplit::testing::Arrival;
using enzsplit::testing::ScriptedKeyInput;

// Key strings of an xterm-like terminal, including ones that are prefixes of others, and one
// that starts without ESC.
const KeyBinding kBindings[] = {
    {"\x1bOP", 59},  {"\x1bOQ", 60},  {"\x1b[15~", 63}, {"\x1b[24~", 134}, {"\x1bOA", 72},
    {"\x1b[A", 72},  {"\x1b[1~", 71}, {"\x1b[H", 71},   {"\x1b[3~", 83},   {"\x1b[2~", 82},
    {"\x1b[5~", 73}, {"\x1b[6~", 81}, {"\x7f", 83},     {"\x1b[11~", 59},  {"\x1b[[A", 59},
};

std::vector<Arrival> Arrivals(const std::uint8_t* data, std::size_t size) {
  std::vector<Arrival> arrivals;
  std::size_t i = 0;
  while (i + 2 <= size) {
    const int gap = data[i];
    const std::size_t length = std::min<std::size_t>(data[i + 1], size - i - 2);
    arrivals.push_back({gap, std::string(reinterpret_cast<const char*>(data + i + 2), length)});
    i += 2 + length;
  }
  return arrivals;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const KeyDecoder decoder(kBindings);
  ScriptedKeyInput input(Arrivals(data, size));
  KeyReader reader(decoder, input);
  DecodedKey key;
  for (;;) {
    const std::size_t before = reader.consumed();
    const KeyReader::Event event = reader.Next(key);
    Require(event != KeyReader::Event::Signal, "no signal comes from this input");
    if (event == KeyReader::Event::End) break;
    Require(key.kind == DecodedKey::Kind::Plain || key.kind == DecodedKey::Kind::Extended,
            "a key is a character or an extended key");
    Require(key.length >= 1 && reader.consumed() - key.length >= before,
            "a key takes at least one byte, after any dropped report");
    const std::size_t start = reader.consumed() - key.length;
    const char first = input.ByteAt(start);
    if (key.kind == DecodedKey::Kind::Plain) {
      Require(key.length == 1 && key.code == static_cast<std::uint8_t>(first),
              "a character key is its byte");
      Require(first != '\0', "NUL is never a character key");
    } else {
      Require(first == '\x1b' || first == '\0' || first == '\x7f',
              "an extended key starts with ESC, NUL or a key string of the terminal");
      if (first == '\0') Require(key.code == enzsplit::kCtrl2ScanCode, "NUL is Ctrl-2");
    }
    Require(input.bytesRead() <= reader.consumed() + 32, "no more read ahead than a key string");
  }
  Require(reader.consumed() == input.size() && input.bytesRead() == input.size(),
          "every byte read and used once");
  Require(!reader.HasPending(), "nothing left over at the end");
  return 0;
}
