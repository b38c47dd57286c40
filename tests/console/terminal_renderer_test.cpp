/*
 * Feeds a ScreenModel through a TerminalRenderer into a pipe and compares the exact bytes that
 * come out. RendererRig owns the whole chain: building it clears the terminal and draws a first
 * frame, and a later Render returns just the bytes sent since the previous read. The colours and
 * cursor position left by one frame shape the next, so the order of calls within a test matters.
 */
#include "console/terminal_renderer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <string>

namespace enzsplit {
namespace {

// An xterm-like terminal description, written out here so the test needs no terminfo database.
TerminalCapabilities Capabilities(int colours) {
  TerminalCapabilities caps;
  // %i makes both numbers one-based and the row goes first: row 4, column 9 counted from zero
  // become "\x1b[5;10H".
  caps.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
  caps.clearScreen = "\x1b[H\x1b[2J";
  caps.exitAttributes = "\x1b[m";
  caps.bold = "\x1b[1m";
  // With 16 colours or more, 0 to 7 give 3N, 8 to 15 give 9(N-8) and the rest 38;5;N: colour 11 is
  // sent as "\x1b[93m". The short form has room for 0 to 7 only.
  caps.ansiForeground = colours >= 16
                            ? "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m"
                            : "\x1b[3%p1%dm";
  caps.ansiBackground = "\x1b[4%p1%dm";
  caps.originalPair = "\x1b[39;49m";
  caps.colours = colours;
  caps.autoMargins = caps.lateWrap = true;
  return caps;
}

// A renderer writing into a pipe, with the terminal cleared and the blank screen drawn once.
class RendererRig {
 public:
  RendererRig(int colours, bool utf8, int columns = 80, int rows = 25)
      : caps_(Capabilities(colours)), renderer_(caps_, output_, utf8) {
    renderer_.ClearTerminal(columns, rows);
    renderer_.Render(screen);
    firstFrame = Sent();
  }
  ~RendererRig() {
    ::close(pipe_[0]);
    ::close(pipe_[1]);
  }
  // Renders the screen and returns what was sent for it.
  std::string Render() {
    renderer_.Render(screen);
    return Sent();
  }

  ScreenModel screen;
  std::string firstFrame;

 private:
  // Opens the pipe inside output_'s initialiser and returns the write end. O_NONBLOCK matters
  // because the write end stays open: on an empty pipe the read in Sent returns -1 instead of
  // waiting for ever.
  static int OpenPipe(int (&ends)[2]) {
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) ADD_FAILURE() << "pipe";
    return ends[1];
  }
  std::string Sent() {
    output_.Flush();
    std::string sent;
    char buffer[4096];
    long n;
    while ((n = ::read(pipe_[0], buffer, sizeof buffer)) > 0) sent.append(buffer, n);
    return sent;
  }

  // Members are initialised in this order, and it must stay so: if pipe_ came after output_, its
  // {-1, -1} would overwrite the descriptors OpenPipe had just stored.
  int pipe_[2] = {-1, -1};
  TerminalCapabilities caps_;
  TerminalOutput output_{OpenPipe(pipe_)};
  TerminalRenderer renderer_;
};

TEST(TerminalRenderer, SendsOnlyWhatChangedSinceTheLastFrame) {
  RendererRig rig(256, true, 100, 30);
  const std::string& first = rig.firstFrame;
  EXPECT_TRUE(first.starts_with("\x1b[m\x1b[H\x1b[2J")) << "the whole terminal cleared first";
  // Counting spaces counts cells because no capability string contains one.
  EXPECT_EQ(std::count(first.begin(), first.end(), ' '), 80 * 25) << "every cell drawn once";
  EXPECT_EQ(rig.Render(), "") << "nothing changed, nothing sent";
  // The column comes first here, but the row comes first in the escape sequence.
  rig.screen.MoveCursor(10, 5);
  rig.screen.PutText("x");
  EXPECT_EQ(rig.Render(), "\x1b[5;10Hx") << "one cell, already in its colours; the cursor follows";
}

struct ColourCase {
  int colours;
  std::string yellowOnBrown;
};

class ColourMapping : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourMapping, MapsPcColoursToTheTerminalsOrder) {
  RendererRig rig(GetParam().colours, true);
  rig.screen.SetForeground(kYellow);
  rig.screen.SetBackground(kBrown);
  rig.screen.PutText("Y");
  rig.screen.SetForeground(kBlue);
  rig.screen.SetBackground(kCyan);
  rig.screen.PutText("B");
  // On 8 colours yellow is bold plus 33, and bold ends only with a full reset, hence the "\x1b[m"
  // before blue. With bright codes no reset is needed.
  EXPECT_EQ(rig.Render(), GetParam().yellowOnBrown + "Y" +
                              (GetParam().colours >= 16 ? "" : "\x1b[m") + "\x1b[34m\x1b[46mB");
}

INSTANTIATE_TEST_SUITE_P(Cases, ColourMapping,
                         ::testing::Values(ColourCase{256, "\x1b[93m\x1b[43m"},
                                           ColourCase{8, "\x1b[1m\x1b[33m\x1b[43m"}),
                         [](const auto& info) {
                           return std::to_string(info.param.colours) + "Colours";
                         });

TEST(TerminalRenderer, LightGreyOnBlackIsTheTerminalsDefaultColours) {
  RendererRig rig(256, true);
  EXPECT_TRUE(rig.firstFrame.starts_with("\x1b[m\x1b[H\x1b[2J\x1b[m\x1b[39;49m "))
      << "a blank screen is drawn in the user's own colours";
  // 37 and 40 are what light grey and black would be if sent as ordinary colours.
  EXPECT_EQ(rig.firstFrame.find("\x1b[37"), std::string::npos);
  EXPECT_EQ(rig.firstFrame.find("\x1b[40"), std::string::npos);
  rig.screen.SetForeground(kYellow);
  rig.screen.SetBackground(kBrown);
  rig.screen.PutText("Y");
  rig.screen.SetForeground(kLightGrey);
  rig.screen.SetBackground(kBlack);
  rig.screen.PutText("D");
  rig.screen.SetForeground(kLightGrey);
  rig.screen.SetBackground(kBlue);
  rig.screen.PutText("G");
  EXPECT_EQ(rig.Render(), "\x1b[93m\x1b[43mY\x1b[m\x1b[39;49mD\x1b[37m\x1b[44mG")
      << "every other pair keeps its colours";
}

TEST(TerminalRenderer, ShowsTheLastScreenRowOnTheTerminalsLastRow) {
  // One row short, the terminal shows screen row r on its row r - 1, so row 25 lands on 24 and row
  // 3 on 2.
  RendererRig rig(256, true, 80, 24);
  EXPECT_EQ(std::count(rig.firstFrame.begin(), rig.firstFrame.end(), ' '), 80 * 24)
      << "row 1 is out of view";
  EXPECT_EQ(rig.firstFrame.find("\x1b[25;"), std::string::npos);
  rig.screen.MoveCursor(1, 25);
  rig.screen.PutText("B");
  rig.screen.MoveCursor(1, 3);
  EXPECT_EQ(rig.Render(), "\x1b[24;1HB\x1b[2;1H") << "row 25 on row 24, the cursor one up too";
  // After the "h" the cursor is in column 2 of hidden row 1, which would be terminal row 0, so it
  // is held at row 1.
  rig.screen.MoveCursor(1, 1);
  rig.screen.PutText("h");
  EXPECT_EQ(rig.Render(), "\x1b[1;2H") << "a hidden row draws nothing; its cursor waits on top";
}

TEST(TerminalRenderer, NeverSendsAControlByteFromACell) {
  RendererRig rig(8, false);
  rig.screen.PutText("\x1b[2J\x07\x9b");
  EXPECT_EQ(rig.Render(), "?[2J??");
}

TEST(TerminalRenderer, SendsALocaleCharacterInTheLocalesEncoding) {
  // Copied into a string, since a later setlocale may overwrite the text the pointer refers to.
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "C.UTF-8");
  RendererRig rig(256, true);
  // With kLocaleCharacter a cell holds a Unicode code point, without it a PC byte. Both 0xe9 and
  // PC byte 0x82 are e acute, so the same two UTF-8 bytes appear twice.
  rig.screen.PutCharacters(std::u32string{'c', kLocaleCharacter | 0xe9, 0x82});
  EXPECT_EQ(rig.Render(), "c\xc3\xa9\xc3\xa9") << "e acute, then byte 0x82 as its PC glyph";
  std::setlocale(LC_CTYPE, previous.c_str());
}

TEST(TerminalRenderer, DrawsOnlyWhatFitsOnASmallerTerminal) {
  RendererRig rig(8, true, 40, 10);
  const std::string& sent = rig.firstFrame;
  EXPECT_EQ(std::count(sent.begin(), sent.end(), ' '), 40 * 10);
  EXPECT_EQ(sent.find("\x1b[11;"), std::string::npos) << "no row below the terminal";
}

}  // namespace
}  // namespace enzsplit
