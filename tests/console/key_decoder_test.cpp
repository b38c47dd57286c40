#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace enzsplit {
namespace {

using Kind = DecodedKey::Kind;

// Key strings as an xterm-like terminal sends them with the keypad in application mode.
const KeyBinding kBindings[] = {
    {"\x1bOP", 59}, {"\x1bOQ", 60}, {"\x1b[15~", 63}, {"\x1b[24~", 134},
    {"\x1bOA", 72}, {"\x1bOD", 75}, {"\x1b[1~", 71},  {"\x1b[3~", 83},
    {"\x7f", 83},   {"", 99},       {"\x1b[H", 79},  // an entry that gives a common string another
                                                     // meaning
};

struct DecodeCase {
  const char* name;
  std::string pending;
  bool complete;
  Kind kind;
  int code;
  std::size_t length;
};

class KeyDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoding, TurnsBytesIntoOneKey) {
  const KeyDecoder decoder(kBindings);
  const DecodeCase& c = GetParam();
  const DecodedKey key = decoder.Decode(c.pending, c.complete);
  EXPECT_EQ(key.kind, c.kind);
  if (c.kind != Kind::NeedMore) {
    EXPECT_EQ(key.code, c.code);
    EXPECT_EQ(key.length, c.length);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyDecoding,
    ::testing::Values(
        DecodeCase{"Nothing", "", false, Kind::NeedMore, 0, 0},
        DecodeCase{"Letter", "a", false, Kind::Plain, 'a', 1},
        DecodeCase{"EnterLeavesTheRest", "\rab", false, Kind::Plain, 13, 1},
        DecodeCase{"F1", "\x1bOP", false, Kind::Extended, 59, 3},
        DecodeCase{"F1ThenMore", "\x1bOPx", false, Kind::Extended, 59, 3},
        DecodeCase{"F12", "\x1b[24~", false, Kind::Extended, 134, 5},
        DecodeCase{"Up", "\x1bOA", false, Kind::Extended, 72, 3},
        DecodeCase{"KeyStringWithoutEscape", "\x7f", false, Kind::Extended, 83, 1},
        DecodeCase{"EscapeMayStartAKeyString", "\x1b", false, Kind::NeedMore, 0, 0},
        DecodeCase{"LoneEscapeAfterTheWait", "\x1b", true, Kind::Plain, 27, 1},
        DecodeCase{"PartialKeyString", "\x1b[1", false, Kind::NeedMore, 0, 0},
        DecodeCase{"EscapeTwice", "\x1b\x1bOP", false, Kind::Plain, 27, 1},
        DecodeCase{"UnknownControlSequenceIsOneKey", "\x1b[1;5Cx", false, Kind::Extended, 0, 6},
        DecodeCase{"UnknownSingleShift", "\x1bOZ", false, Kind::Extended, 0, 3},
        DecodeCase{"TerminfoWinsOverTheCommonStrings", "\x1b[H", false, Kind::Extended, 79, 3},
        DecodeCase{"EscapeThenALetterIsEscapeAlone", "\x1bx", false, Kind::Plain, 27, 1},
        DecodeCase{"EscapeThenEnterIsEscapeAlone", "\x1b\r", false, Kind::Plain, 27, 1},
        DecodeCase{"EscapeAtTheEndOfInput", "\x1b", true, Kind::Plain, 27, 1},
        DecodeCase{"EscapeBracketAloneAfterTheWait", "\x1b[", true, Kind::Plain, 27, 1},
        DecodeCase{"EscapeOAloneAfterTheWait", "\x1bO", true, Kind::Plain, 27, 1},
        DecodeCase{"EscapeBracketFinalIsOneKey", "\x1b[Zx", false, Kind::Extended, 0, 3},
        DecodeCase{"NulIsCtrl2", std::string("\0\x1b", 2), false, Kind::Extended, 3, 1},
        DecodeCase{"BrokenSequenceAfterTheWait", "\x1b[12", true, Kind::Extended, 0, 4},
        DecodeCase{"SgrMouseReportIsNoKey", "\x1b[<0;10;5M", false, Kind::Ignored, 0, 10},
        DecodeCase{"X10MouseReportIsNoKey", "\x1b[M !!", false, Kind::Ignored, 0, 6},
        DecodeCase{"FocusReportIsNoKey", "\x1b[I", false, Kind::Ignored, 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Under a TERM whose entry lists none of these strings, the common ones still give the keys.
TEST(KeyDecoding, CommonStringsGiveTheKeysWhenTheTerminfoEntryLacksThem) {
  const KeyBinding kDelete[] = {{"\x7f", 83}};
  const KeyDecoder decoder(kDelete);
  struct Common {
    std::string pending;
    int scanCode;
  };
  for (const Common& c :
       {Common{"\x1bOP", 59}, Common{"\x1b[11~", 59}, Common{"\x1b[[A", 59}, Common{"\x1b[[E", 63},
        Common{"\x1b[24~", 134}, Common{"\x1b[A", 72}, Common{"\x1bOD", 75}, Common{"\x1b[7~", 71},
        Common{"\x1b[F", 79}, Common{"\x1b[2~", 82}, Common{"\x1b[6~", 81}}) {
    EXPECT_EQ(decoder.Decode(c.pending, false),
              (DecodedKey{Kind::Extended, static_cast<std::uint8_t>(c.scanCode), c.pending.size()}))
        << c.pending.substr(1);
  }
  EXPECT_EQ(decoder.Decode("\x1b[[", false).kind, Kind::NeedMore) << "Linux F1 is under way";
}

}  // namespace
}  // namespace enzsplit
