/*
 * Feeds code sequences to NextKeyStroke and checks both the key it makes of them and how many
 * codes it leaves unread.
 */
#include "shell/key_stroke.h"

#include <gtest/gtest.h>

#include "tests/support/model_console.h"

namespace enzsplit {
namespace {

using testing::ModelConsole;

struct KeyStrokeCase {
  const char* name;
  std::deque<std::optional<std::uint8_t>> codes;
  KeyStroke expected;
  // Reading too far would swallow the next key: with 0, 59, 13 waiting, F1 takes two codes and one
  // must remain.
  std::size_t codesLeft;
};

class NextKeyStrokeTest : public ::testing::TestWithParam<KeyStrokeCase> {};

TEST_P(NextKeyStrokeTest, ReadsOneKey) {
  ModelConsole console(GetParam().codes);
  EXPECT_EQ(NextKeyStroke(console), GetParam().expected);
  EXPECT_EQ(console.keysLeft(), GetParam().codesLeft);
}

// In the expected key the first flag marks an extended code. The lone NUL and Ctrl-C both give
// code 0, so the last flag alone tells them apart; a break right after a 0 counts as the break.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextKeyStrokeTest,
    ::testing::Values(
        KeyStrokeCase{"F1", {0, 59}, {true, 59}, 0},              // F1
        KeyStrokeCase{"ExtendedCode27", {0, 27}, {true, 27}, 0},  // extended code 27
        KeyStrokeCase{
            "F1WithEnterStillWaiting", {0, 59, 13}, {true, 59}, 1},  // F1, Enter still waiting
        KeyStrokeCase{"Escape", {27}, {false, 27}, 0},               // ESC
        KeyStrokeCase{
            "ACharacterLeavesTheRest", {'a', 'b'}, {false, 'a'}, 1},  // a character leaves the rest
        KeyStrokeCase{"NulWithNothingAfterIt", {0}, {false, 0}, 0},   // a NUL with nothing after it
        KeyStrokeCase{"CtrlC", {ModelConsole::kBreak, 13}, {false, 0, true}, 1},  // Ctrl-C
        KeyStrokeCase{"CtrlCAfterANul", {0, ModelConsole::kBreak}, {false, 0, true}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enzsplit
