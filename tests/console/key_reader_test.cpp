#include "console/key_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scripted_key_input.h"

namespace enzsplit {
namespace {

using Kind = DecodedKey::Kind;
using testing::Arrival;
using ScriptedInput = testing::ScriptedKeyInput;

// The key as the console hands it on: a character, or 0 and a scan code.
std::string Describe(const DecodedKey& key) {
  if (key.kind == Kind::Extended) return "0," + std::to_string(key.code);
  return std::to_string(key.code);
}

const KeyBinding kXterm[] = {{"\x1bOP", 59}, {"\x1b[A", 72}, {"\x1b[11~", 59}};

struct ReaderCase {
  const char* name;
  std::vector<Arrival> arrivals;
  std::vector<std::string> keys;
};

class KeyReading : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(KeyReading, GivesTheKeysAsAPcKeyboardWould) {
  const KeyDecoder decoder(kXterm);
  ScriptedInput input(GetParam().arrivals);
  KeyReader reader(decoder, input);
  std::vector<std::string> keys;
  DecodedKey key;
  while (reader.Next(key) == KeyReader::Event::Key) keys.push_back(Describe(key));
  EXPECT_EQ(keys, GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyReading,
    ::testing::Values(
        ReaderCase{"LoneEscapeAtTheEndOfInput", {{0, "\x1b"}}, {"27"}},
        ReaderCase{"LoneEscapeThenALetterLater", {{0, "\x1b"}, {500, "x"}}, {"27", "120"}},
        ReaderCase{"EscapeAndALetterTogether", {{0, "\x1bx"}}, {"27", "120"}},
        ReaderCase{"EscapeAndALetterWithinTheWait", {{0, "\x1b"}, {20, "x"}}, {"27", "120"}},
        ReaderCase{"EscapeAndEnter", {{0, "\x1b\r"}}, {"27", "13"}},
        ReaderCase{"F1InPieces", {{0, "\x1b"}, {30, "O"}, {30, "P"}}, {"0,59"}},
        ReaderCase{"F1AsTheLinuxConsoleSendsIt", {{0, "\x1b[[A"}}, {"0,59"}},
        ReaderCase{
            "F1BrokenOffIsEscapeThenTheRest", {{0, "\x1bO"}, {500, "P"}}, {"27", "79", "80"}},
        ReaderCase{"UnknownControlSequenceIsOneKey", {{0, "\x1b[1;5Cq"}}, {"0,0", "113"}},
        ReaderCase{"NulIsCtrl2AndTheNextKeyStays", {{0, std::string("\0\x1b", 2)}}, {"0,3", "27"}},
        ReaderCase{"MouseReportIsDropped", {{0, "\x1b[<0;3;4Mq"}}, {"113"}},
        ReaderCase{
            "KeysTypedAhead", {{0, "xhello\r"}}, {"120", "104", "101", "108", "108", "111", "13"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyReader, WaitsAsLongAsEscDelaySaysForTheRestOfAKeyString) {
  const KeyDecoder decoder(kXterm);
  const std::vector<Arrival> slowF1 = {{0, "\x1b"}, {150, "OP"}};  // F1 over a slow link
  DecodedKey key;
  ScriptedInput patient(slowF1);
  KeyReader patientReader(decoder, patient, KeyStringWaitFromEnvironment("300"));
  ASSERT_EQ(patientReader.Next(key), KeyReader::Event::Key);
  EXPECT_EQ(key, (DecodedKey{Kind::Extended, 59, 3}));

  ScriptedInput hasty(slowF1);
  KeyReader hastyReader(decoder, hasty, KeyStringWaitFromEnvironment(nullptr));
  ASSERT_EQ(hastyReader.Next(key), KeyReader::Event::Key);
  EXPECT_EQ(key.code, 27) << "the default 100 ms: ESC alone";

  for (const char* wrong : {"", "abc", "-5", "12x", "10001", "99999"}) {
    EXPECT_EQ(KeyStringWaitFromEnvironment(wrong), KeyReader::kKeyStringWaitMs) << wrong;
  }
  // Both ends of the range are taken.
  EXPECT_EQ(KeyStringWaitFromEnvironment("0"), 0);
  EXPECT_EQ(KeyStringWaitFromEnvironment("10000"), 10000);
}

TEST(KeyReader, ReadsOnlyTheBytesTheKeyNeeds) {
  const KeyDecoder decoder(kXterm);
  ScriptedInput input({{0, "xhello\r"}});
  KeyReader reader(decoder, input);
  DecodedKey key;
  ASSERT_EQ(reader.Next(key), KeyReader::Event::Key);
  EXPECT_EQ(key.code, 'x');
  EXPECT_EQ(input.bytesRead(), 1u) << "the rest stays typed ahead, for the shell";
  EXPECT_FALSE(reader.HasPending());

  ScriptedInput escape({{0, "\x1bxy"}});
  KeyReader escapeReader(decoder, escape);
  ASSERT_EQ(escapeReader.Next(key), KeyReader::Event::Key);
  EXPECT_EQ(key.code, 27);
  EXPECT_EQ(escape.bytesRead(), 2u);
  EXPECT_TRUE(escapeReader.HasPending()) << "the x read after ESC is the next key";
}

}  // namespace
}  // namespace enzsplit
