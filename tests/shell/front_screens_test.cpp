#include "shell/front_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/model_console.h"

namespace enzsplit {
namespace {

using testing::ModelConsole;

// Checks a whole screen row: its text padded with blanks to 80 columns, all in one colour pair.
void ExpectRow(const ScreenModel& screen, int row, std::string_view text, int foreground,
               int background) {
  std::string padded(text);
  padded.resize(kScreenColumns, ' ');
  EXPECT_EQ(screen.RowText(row).view(), padded) << "row " << row;
  for (int column = 1; column <= kScreenColumns; ++column) {
    const Cell& cell = screen.At(column, row);
    ASSERT_EQ(cell.foreground, foreground) << "row " << row << " column " << column;
    ASSERT_EQ(cell.background, background) << "row " << row << " column " << column;
  }
}

const std::vector<std::string> kMainRows = {
    "",
    "",
    "  The restriction enzymes in file enzymes.enz are converted to:",
    "",
    "",
    "      ALL.ENZ  -  All enzymes, ordered alphabetically by their names.",
    "",
    "  ALLSYMM.ENZ  -  Enzymes with palindromic recognition sequences",
    "                  - usually good for cloning.",
    "",
    "    6BASE.ENZ  -  Enzymes with 6 bp or longer effective recognition",
    "                  sequences.",
    "",
    "    5BASE.ENZ  -  Enzymes with 5 bp or longer effective recognition",
    "                  sequences.",
    "                  E.g. Hinc2 site has effective length of 5.",
};

const std::vector<std::string> kInfoRows = {
    "",
    "",
    "     The programs  Vortala  and  VELKAR4  use  restriction enzyme files.",
    "     This  program makes  subfiles of a main file,  which can be updated",
    "     as new restriction enzymes come available.",
    "",
    "     The restriction enzyme  files are text files,  where the characters",
    "     1-24  contain the enzyme name and characters  25-50 its recognition",
    "     sequence.  The recognition sequence may contain  (but does not have",
    "     to) a slash character (/) to indicate the cut site. This is used by",
    "     the VELKAR4 program as information to the user.",
    "",
    "     Typical lines of the enzyme file will look the following:",
    "",
    "     EcoR1                   G/AATTC",
    "     Hinc2                   GTQ/PAC",
    "",
    "",
    "     The code for ambiguous bases is:",
    "     P =  A or G     Q =  C or T     R =  A or T    S =  C or G",
    "     V =  A or C     W =  G or T     N =  A,C,G or T",
};

void ExpectMainScreen(const ScreenModel& screen) {
  for (int row = 1; row <= 24; ++row) {
    ExpectRow(screen, row, row <= 16 ? kMainRows[row - 1] : "", kYellow, kLightGrey);
  }
  ExpectRow(screen, 25,
            "     <F1> - info            <ESC> - cancel         <any other key> - run     ",
            kYellow, kBrown);
}

void ExpectInfoScreen(const ScreenModel& screen) {
  for (int row = 1; row <= 24; ++row) {
    ExpectRow(screen, row, row <= 21 ? kInfoRows[row - 1] : "", kYellow, kBrown);
  }
  ExpectRow(screen, 25, "        <ESC> - return to main screen", kYellow, kLightGrey);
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
  ShowMainScreen(console, "enzymes.enz");
  ShowInfoScreen(console);
  ExpectInfoScreen(console.screen());
}

TEST(ShowMainScreen, AHeaderOfExactly80CharactersIsFollowedByAnExtraEmptyRow) {
  ModelConsole console;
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
  ExpectRow(screen, 3, header.substr(0, 80), kYellow, kLightGrey);
  ExpectRow(screen, 4, header.substr(80), kYellow, kLightGrey);
  ExpectRow(screen, 7, kMainRows[5], kYellow, kLightGrey);
  ExpectRow(screen, 17, kMainRows[15], kYellow, kLightGrey);
}

enum class Seen { Main, Info };

struct FrontScreenCase {
  const char* name;
  std::deque<std::uint8_t> keys;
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
  expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
  EXPECT_EQ(seen, expected);
  if (GetParam().answer == FrontScreenAnswer::Run) ExpectMainScreen(console.screen());
}

constexpr std::uint8_t kF1[] = {0, 59};

INSTANTIATE_TEST_SUITE_P(
    Cases, RunFrontScreensTest,
    ::testing::Values(
        FrontScreenCase{"Escape", {27}, FrontScreenAnswer::Cancel, {Seen::Main}},
        FrontScreenCase{"Enter", {13}, FrontScreenAnswer::Run, {Seen::Main}},
        FrontScreenCase{"Letter", {'q'}, FrontScreenAnswer::Run, {Seen::Main}},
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
                        {Seen::Main, Seen::Info, Seen::Main}}),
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
