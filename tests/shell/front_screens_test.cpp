/*
 * Drives the two front screens on a model console and compares what is drawn with stored screen
 * rows. ExpectRow checks the text and colours of one row, and the two full-screen checks build on
 * it. The parameterized test feeds a queue of key codes to RunFrontScreens, then checks the
 * answer, that no code is left over, and which screen stood at each read. The other tests cover
 * long headers and clearing the screen.
 */
#include "shell/front_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/model_console.h"
#include "tests/support/screen_fixtures.h"

namespace enzsplit {
namespace {

using testing::ModelConsole;

// Checks a whole screen row: its text padded with blanks to 80 columns, all in one colour pair.
void ExpectRow(const ScreenModel& screen, int row, std::string_view text, int foreground,
               int background) {
  std::string padded(text);
  // resize also cuts, so a text of more than 80 characters would be compared by its first 80.
  padded.resize(kScreenColumns, ' ');
  EXPECT_EQ(screen.RowText(row).view(), padded) << "row " << row;
  for (int column = 1; column <= kScreenColumns; ++column) {
    const Cell& cell = screen.At(column, row);
    // An assert leaves just this function, so a bad row reports its first wrong cell and the
    // caller goes on with its next row.
    ASSERT_EQ(cell.foreground, foreground) << "row " << row << " column " << column;
    ASSERT_EQ(cell.background, background) << "row " << row << " column " << column;
  }
}

// Screen rows count from 1 and these lists from 0, so row 6 is kMainRows[5]. The main rows are
// made for the path enzymes.enz, so ExpectMainScreen fits a screen drawn with that path.
const std::vector<std::string> kMainRows = testing::ScreenRows("main", "enzymes.enz");
const std::vector<std::string> kInfoRows = testing::ScreenRows("info");

void ExpectMainScreen(const ScreenModel& screen) {
  for (int row = 1; row <= 24; ++row)
    ExpectRow(screen, row, kMainRows[row - 1], kYellow, kLightGrey);
  ExpectRow(screen, 25, kMainRows[24], kYellow, kBrown);
}

void ExpectInfoScreen(const ScreenModel& screen) {
  for (int row = 1; row <= 24; ++row) ExpectRow(screen, row, kInfoRows[row - 1], kYellow, kBrown);
  ExpectRow(screen, 25, kInfoRows[24], kYellow, kLightGrey);
}

TEST(ShowMainScreen, DrawsEveryRowInYellowOnLightGreyWithABrownStatusBar) {
  ModelConsole console;
  ShowMainScreen(console, "enzymes.enz");
  ExpectMainScreen(console.screen());
  EXPECT_EQ(console.screen().Cursor().column, 78) << "the bar is the current window";
  EXPECT_EQ(console.screen().Cursor().row, 25);
}

TEST(ShowInfoScreen, DrawsEveryRowInYellowOnBrownWithALightGreyStatusBar) {
  ModelConsole console;
  // The main screen is drawn first so that text or colours it left behind would show up as wrong
  // cells.
  ShowMainScreen(console, "enzymes.enz");
  ShowInfoScreen(console);
  ExpectInfoScreen(console.screen());
}

TEST(ShowMainScreen, AHeaderOfExactly80CharactersIsFollowedByAnExtraEmptyRow) {
  ModelConsole console;
  // The text before the path takes 34 characters and the text after it 18, so 34 + 28 + 18 = 80
  // fills row 3 to its last column. The line end then uses up row 4, and what normally stands on
  // row 6 moves to row 7.
  const std::string path(28, 'p');
  ShowMainScreen(console, path);
  const ScreenModel& screen = console.screen();
  ExpectRow(screen, 3, "  The restriction enzymes in file " + path + " are converted to:", kYellow,
            kLightGrey);
  ExpectRow(screen, 4, "", kYellow, kLightGrey);
  ExpectRow(screen, 6, "", kYellow, kLightGrey);
  ExpectRow(screen, 7, kMainRows[5], kYellow, kLightGrey);
  ExpectRow(screen, 17, kMainRows[15], kYellow, kLightGrey);
}

TEST(ShowMainScreen, ALongerHeaderContinuesOnTheNextRowAndMovesTheRestDown) {
  ModelConsole console;
  const std::string path = "/home/someone/enzymes/main-catalogue.enz";  // 40 characters
  ShowMainScreen(console, path);
  const ScreenModel& screen = console.screen();
  const std::string header = "  The restriction enzymes in file " + path + " are converted to:";
  // 34 + 40 + 18 = 92 characters: 80 go on row 3 and the last 12, "onverted to:", on row 4. The
  // rest moves down by one row, just as with exactly 80.
  ExpectRow(screen, 3, header.substr(0, 80), kYellow, kLightGrey);
  ExpectRow(screen, 4, header.substr(80), kYellow, kLightGrey);
  ExpectRow(screen, 7, kMainRows[5], kYellow, kLightGrey);
  ExpectRow(screen, 17, kMainRows[15], kYellow, kLightGrey);
}

enum class Seen { Main, Info };

struct FrontScreenCase {
  const char* name;
  std::deque<std::optional<std::uint8_t>> keys;
  FrontScreenAnswer answer;
  std::vector<Seen> screens;  // the screen shown at each key read
};

class RunFrontScreensTest : public ::testing::TestWithParam<FrontScreenCase> {};

TEST_P(RunFrontScreensTest, AnswersRunOrCancel) {
  ModelConsole console(GetParam().keys);
  EXPECT_EQ(RunFrontScreens(console, "enzymes.enz"), GetParam().answer);
  EXPECT_EQ(console.keysLeft(), 0u);
  std::vector<Seen> seen;
  for (const ScreenModel& screen : console.screensAtKeyReads()) {
    if (screen.RowText(3).view().starts_with("  The restriction")) {
      ExpectMainScreen(screen);
      seen.push_back(Seen::Main);
    } else {
      ExpectInfoScreen(screen);
      seen.push_back(Seen::Info);
    }
  }
  // An extended key is read in two steps, so its screen shows twice in a row; keep one.
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  std::vector<Seen> expected = GetParam().screens;
  // Both lists are reduced alike, so a case names a screen once per visit and not once per code
  // read.
  expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
  EXPECT_EQ(seen, expected);
  // Run leaves the main screen standing; clearing it is up to the caller.
  if (GetParam().answer == FrontScreenAnswer::Run) ExpectMainScreen(console.screen());
}

constexpr std::uint8_t kF1[] = {0, 59};

// In InfoScreenIgnoresEverythingButEscape, 0, 59 opens the info screen; 'x', 13, 0, 59 and 0, 72
// do nothing there; 0, 27 goes back to the main screen, since extended code 27 counts as Escape;
// the last 27 cancels. GoogleTest builds test names from the case names, so these must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunFrontScreensTest,
    ::testing::Values(
        FrontScreenCase{"Escape", {27}, FrontScreenAnswer::Cancel, {Seen::Main}},
        FrontScreenCase{"Enter", {13}, FrontScreenAnswer::Run, {Seen::Main}},
        FrontScreenCase{"Letter", {'q'}, FrontScreenAnswer::Run, {Seen::Main}},
        // ';' is F1's scan code, but without the extended 0 it is a character that runs.
        FrontScreenCase{"SemicolonIsNoF1", {';'}, FrontScreenAnswer::Run, {Seen::Main}},
        FrontScreenCase{"F2", {0, 60}, FrontScreenAnswer::Run, {Seen::Main}},
        FrontScreenCase{"ArrowUp", {0, 72}, FrontScreenAnswer::Run, {Seen::Main}},
        FrontScreenCase{"ExtendedCode27Cancels", {0, 27}, FrontScreenAnswer::Cancel, {Seen::Main}},
        FrontScreenCase{"F1EscapeEnterDrawsTheMainScreenTwice",
                        {kF1[0], kF1[1], 27, 13},
                        FrontScreenAnswer::Run,
                        {Seen::Main, Seen::Info, Seen::Main}},
        FrontScreenCase{"InfoScreenIgnoresEverythingButEscape",
                        {0, 59, 'x', 13, 0, 59, 0, 72, 0, 27, 27},
                        FrontScreenAnswer::Cancel,
                        {Seen::Main, Seen::Info, Seen::Main}},
        FrontScreenCase{
            "BreakOnTheMainScreen", {ModelConsole::kBreak}, FrontScreenAnswer::Break, {Seen::Main}},
        FrontScreenCase{"BreakOnTheInfoScreen",
                        {0, 59, 'x', ModelConsole::kBreak},
                        FrontScreenAnswer::Break,
                        {Seen::Main, Seen::Info}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResetScreen, ClearsTheWholeScreenInLightGreyOnBlackWithTheCursorOnRow3) {
  ModelConsole console;
  ShowMainScreen(console, "enzymes.enz");
  ResetScreen(console);
  for (int row = 1; row <= kScreenRows; ++row)
    ExpectRow(console.screen(), row, "", kLightGrey, kBlack);
  EXPECT_EQ(console.screen().Cursor().column, 1);
  EXPECT_EQ(console.screen().Cursor().row, 3);
}

}  // namespace
}  // namespace enzsplit
