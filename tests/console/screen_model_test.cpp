#include "console/screen_model.h"

#include <gtest/gtest.h>

#include <string>

namespace enzsplit {
namespace {

std::string Row(const ScreenModel& screen, int row, int from, int to) {
  return std::string(screen.RowText(row).view().substr(from - 1, to - from + 1));
}

TEST(ScreenModel, StartsBlankInLightGreyOnBlackWithTheCursorTopLeft) {
  ScreenModel screen;
  EXPECT_EQ(screen.At(1, 1), (Cell{' ', kLightGrey, kBlack}));
  EXPECT_EQ(screen.At(80, 25), (Cell{' ', kLightGrey, kBlack}));
  EXPECT_EQ(screen.Cursor().column, 1);
  EXPECT_EQ(screen.Cursor().row, 1);
}

struct Rectangle {
  int x1, y1, x2, y2;
};

// "From5x1To4x2": a window's corners, for the test's name.
std::string WindowName(const Rectangle& window) {
  const auto [x1, y1, x2, y2] = window;
  return "From" + std::to_string(x1) + "x" + std::to_string(y1) + "To" + std::to_string(x2) + "x" +
         std::to_string(y2);
}

class InvalidWindow : public ::testing::TestWithParam<Rectangle> {};

TEST_P(InvalidWindow, IsIgnored) {
  ScreenModel screen;
  screen.DefineWindow(10, 5, 20, 6);
  screen.MoveCursor(3, 2);
  const auto [x1, y1, x2, y2] = GetParam();
  screen.DefineWindow(x1, y1, x2, y2);
  EXPECT_EQ(screen.Cursor().column, 12) << "cursor not moved";
  EXPECT_EQ(screen.Cursor().row, 6);
  screen.SetBackground(kBlue);
  screen.ClearWindow();
  EXPECT_EQ(screen.At(10, 5).background, kBlue);
  EXPECT_EQ(screen.At(9, 5).background, kBlack) << "the old window still holds";
}

INSTANTIATE_TEST_SUITE_P(Cases, InvalidWindow,
                         ::testing::Values(Rectangle{5, 1, 4, 2}, Rectangle{1, 3, 2, 2},
                                           Rectangle{0, 1, 80, 25}, Rectangle{1, 0, 80, 25},
                                           Rectangle{1, 1, 81, 25}, Rectangle{1, 1, 80, 26}),
                         [](const auto& info) { return WindowName(info.param); });

TEST(ScreenModel, ClearWindowFillsOnlyTheWindowInTheCurrentColours) {
  ScreenModel screen;
  screen.DefineWindow(1, 25, 80, 25);
  screen.SetForeground(kYellow);
  screen.SetBackground(kBrown);
  screen.PutText("xx");
  screen.ClearWindow();
  EXPECT_EQ(screen.At(1, 25), (Cell{' ', kYellow, kBrown}));
  EXPECT_EQ(screen.At(80, 25), (Cell{' ', kYellow, kBrown}));
  EXPECT_EQ(screen.At(80, 24), (Cell{' ', kLightGrey, kBlack}));
  EXPECT_EQ(screen.Cursor().column, 1);
  EXPECT_EQ(screen.Cursor().row, 25);
}

TEST(ScreenModel, ColoursAreMaskedToTheirRanges) {
  ScreenModel screen;
  screen.SetForeground(14 + 16);
  screen.SetBackground(6 + 8);
  screen.PutText("a");
  EXPECT_EQ(screen.At(1, 1), (Cell{'a', kYellow, kBrown}));
}

TEST(ScreenModel, MoveCursorIsRelativeToTheWindowAndIgnoresPositionsOutsideIt) {
  ScreenModel screen;
  screen.DefineWindow(11, 6, 20, 8);
  screen.MoveCursor(2, 3);
  EXPECT_EQ(screen.Cursor().column, 12);
  EXPECT_EQ(screen.Cursor().row, 8);
  for (auto [x, y] : {std::pair{0, 1}, {1, 0}, {11, 1}, {1, 4}}) {
    screen.MoveCursor(x, y);
    EXPECT_EQ(screen.Cursor().column, 12) << x << "," << y;
    EXPECT_EQ(screen.Cursor().row, 8) << x << "," << y;
  }
}

TEST(ScreenModel, PutTextWrapsAtTheWindowsRightEdge) {
  ScreenModel screen;
  screen.DefineWindow(5, 2, 8, 4);
  screen.PutText("abcdefg");
  EXPECT_EQ(Row(screen, 2, 4, 9), " abcd ");
  EXPECT_EQ(Row(screen, 3, 4, 9), " efg  ");
  EXPECT_EQ(screen.Cursor().column, 8);
  EXPECT_EQ(screen.Cursor().row, 3);
}

TEST(ScreenModel, WritingTheWindowsLastCellScrollsAtOnce) {
  ScreenModel screen;
  screen.DefineWindow(1, 25, 80, 25);
  screen.SetBackground(kBrown);
  screen.PutText(std::string(79, 'x'));
  EXPECT_EQ(screen.At(79, 25).character, 'x');
  screen.SetBackground(kGreen);
  screen.PutText("y");
  // The one-row window scrolled: the row is blank in the colours current at the scroll.
  EXPECT_EQ(screen.At(1, 25), (Cell{' ', kLightGrey, kGreen}));
  EXPECT_EQ(screen.At(80, 25), (Cell{' ', kLightGrey, kGreen}));
  EXPECT_EQ(screen.At(1, 24), (Cell{' ', kLightGrey, kBlack})) << "rows above untouched";
  EXPECT_EQ(screen.Cursor().column, 1);
}

TEST(ScreenModel, PutLineScrollsOnlyTheWindow) {
  ScreenModel screen;
  screen.PutText(std::string(80, '#'));  // row 1 lies outside the later window
  screen.DefineWindow(3, 2, 6, 3);
  screen.PutLine("one");
  screen.PutLine("two");  // the line end below the last row scrolls
  EXPECT_EQ(Row(screen, 2, 1, 8), "  two   ");
  EXPECT_EQ(Row(screen, 3, 1, 8), "        ");
  screen.SetBackground(kRed);
  screen.PutText("3");
  screen.PutLine("");
  EXPECT_EQ(Row(screen, 1, 1, 8), "########");
  EXPECT_EQ(Row(screen, 2, 1, 8), "  3     ");
  EXPECT_EQ(Row(screen, 3, 1, 8), "        ");
  EXPECT_EQ(screen.At(3, 2).background, kRed) << "the scrolled row keeps its colours";
  EXPECT_EQ(screen.At(4, 2).background, kBlack);
  EXPECT_EQ(screen.At(6, 3).background, kRed) << "the new row is filled in the current colours";
  EXPECT_EQ(screen.At(7, 3).background, kBlack) << "outside the window nothing moves";
  EXPECT_EQ(screen.Cursor().column, 3);
  EXPECT_EQ(screen.Cursor().row, 3);
}

TEST(ScreenModel, ALineOfExactlyTheWindowWidthLeavesAnEmptyRowAfterItsLineEnd) {
  ScreenModel screen;
  screen.MoveCursor(1, 3);
  screen.PutLine(std::string(80, 'h'));
  EXPECT_EQ(screen.Cursor().row, 5);
  screen.PutLine(std::string(81, 'h'));
  EXPECT_EQ(screen.Cursor().row, 7);
  EXPECT_EQ(Row(screen, 6, 1, 2), "h ");
}

TEST(ScreenModel, ControlBytesAreStoredAsCellsNotActedOn) {
  ScreenModel screen;
  screen.PutText(
      "a\r\n\x1b"
      "b");
  EXPECT_EQ(Row(screen, 1, 1, 5),
            "a\r\n\x1b"
            "b");
  EXPECT_EQ(screen.Cursor().column, 6);
}

}  // namespace
}  // namespace enzsplit
