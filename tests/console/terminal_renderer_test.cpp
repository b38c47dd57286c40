#include "console/terminal_renderer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace enzsplit {
namespace {

// An xterm-like terminal description, written out here so the test needs no terminfo database.
TerminalCapabilities Capabilities(int colours) {
  TerminalCapabilities caps;
  caps.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
  caps.clearScreen = "\x1b[H\x1b[2J";
  caps.exitAttributes = "\x1b[m";
  caps.bold = "\x1b[1m";
  caps.ansiForeground = colours >= 16
                            ? "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m"
                            : "\x1b[3%p1%dm";
  caps.ansiBackground = "\x1b[4%p1%dm";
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

  int pipe_[2] = {-1, -1};
  TerminalCapabilities caps_;
  TerminalOutput output_{OpenPipe(pipe_)};
  TerminalRenderer renderer_;
};

TEST(TerminalRenderer, SendsOnlyWhatChangedSinceTheLastFrame) {
  RendererRig rig(256, true, 100, 30);
  const std::string& first = rig.firstFrame;
  EXPECT_TRUE(first.starts_with("\x1b[m\x1b[H\x1b[2J")) << "the whole terminal cleared first";
  EXPECT_EQ(std::count(first.begin(), first.end(), ' '), 80 * 25) << "every cell drawn once";
  EXPECT_EQ(rig.Render(), "") << "nothing changed, nothing sent";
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
  EXPECT_EQ(rig.Render(), GetParam().yellowOnBrown + "Y" +
                              (GetParam().colours >= 16 ? "" : "\x1b[m") + "\x1b[34m\x1b[46mB");
}

INSTANTIATE_TEST_SUITE_P(Cases, ColourMapping,
                         ::testing::Values(ColourCase{256, "\x1b[93m\x1b[43m"},
                                           ColourCase{8, "\x1b[1m\x1b[33m\x1b[43m"}));

TEST(TerminalRenderer, NeverSendsAControlByteFromACell) {
  RendererRig rig(8, false);
  rig.screen.PutText("\x1b[2J\x07\x9b");
  EXPECT_EQ(rig.Render(), "?[2J??");
}

TEST(TerminalRenderer, DrawsOnlyWhatFitsOnASmallerTerminal) {
  RendererRig rig(8, true, 40, 10);
  const std::string& sent = rig.firstFrame;
  EXPECT_EQ(std::count(sent.begin(), sent.end(), ' '), 40 * 10);
  EXPECT_EQ(sent.find("\x1b[11;"), std::string::npos) << "no row below the terminal";
}

}  // namespace
}  // namespace enzsplit
