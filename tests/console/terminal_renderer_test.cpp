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

class TerminalRendererTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK), 0); }
  void TearDown() override {
    ::close(pipe_[0]);
    ::close(pipe_[1]);
  }
  std::string Sent(TerminalOutput& output) {
    output.Flush();
    std::string sent;
    char buffer[4096];
    long n;
    while ((n = ::read(pipe_[0], buffer, sizeof buffer)) > 0) sent.append(buffer, n);
    return sent;
  }
  int pipe_[2];
};

TEST_F(TerminalRendererTest, SendsOnlyWhatChangedSinceTheLastFrame) {
  const TerminalCapabilities caps = Capabilities(256);
  TerminalOutput output(pipe_[1]);
  TerminalRenderer renderer(caps, output, true);
  ScreenModel screen;
  renderer.ClearTerminal(100, 30);
  renderer.Render(screen);
  const std::string first = Sent(output);
  EXPECT_TRUE(first.starts_with("\x1b[m\x1b[H\x1b[2J")) << "the whole terminal cleared first";
  EXPECT_EQ(std::count(first.begin(), first.end(), ' '), 80 * 25) << "every cell drawn once";

  renderer.Render(screen);
  EXPECT_EQ(Sent(output), "") << "nothing changed, nothing sent";

  screen.MoveCursor(10, 5);
  screen.PutText("x");
  renderer.Render(screen);
  EXPECT_EQ(Sent(output), "\x1b[5;10Hx") << "one cell, already in its colours; the cursor follows";
}

struct ColourCase {
  int colours;
  std::string yellowOnBrown;
};

class ColourMapping : public TerminalRendererTest,
                      public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourMapping, MapsPcColoursToTheTerminalsOrder) {
  const TerminalCapabilities caps = Capabilities(GetParam().colours);
  TerminalOutput output(pipe_[1]);
  TerminalRenderer renderer(caps, output, true);
  ScreenModel screen;
  renderer.ClearTerminal(80, 25);
  renderer.Render(screen);
  Sent(output);

  screen.SetForeground(kYellow);
  screen.SetBackground(kBrown);
  screen.PutText("Y");
  screen.SetForeground(kBlue);
  screen.SetBackground(kCyan);
  screen.PutText("B");
  renderer.Render(screen);
  EXPECT_EQ(Sent(output), GetParam().yellowOnBrown + "Y" +
                              (GetParam().colours >= 16 ? "" : "\x1b[m") + "\x1b[34m\x1b[46mB");
}

INSTANTIATE_TEST_SUITE_P(Cases, ColourMapping,
                         ::testing::Values(ColourCase{256, "\x1b[93m\x1b[43m"},
                                           ColourCase{8, "\x1b[1m\x1b[33m\x1b[43m"}));

TEST_F(TerminalRendererTest, NeverSendsAControlByteFromACell) {
  const TerminalCapabilities caps = Capabilities(8);
  TerminalOutput output(pipe_[1]);
  TerminalRenderer renderer(caps, output, false);
  ScreenModel screen;
  renderer.ClearTerminal(80, 25);
  renderer.Render(screen);
  Sent(output);
  screen.PutText("\x1b[2J\x07\x9b");
  renderer.Render(screen);
  EXPECT_EQ(Sent(output), "?[2J??");
}

TEST_F(TerminalRendererTest, DrawsOnlyWhatFitsOnASmallerTerminal) {
  const TerminalCapabilities caps = Capabilities(8);
  TerminalOutput output(pipe_[1]);
  TerminalRenderer renderer(caps, output, true);
  ScreenModel screen;
  renderer.ClearTerminal(40, 10);
  renderer.Render(screen);
  const std::string sent = Sent(output);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), ' '), 40 * 10);
  EXPECT_EQ(sent.find("\x1b[11;"), std::string::npos) << "no row below the terminal";
}

}  // namespace
}  // namespace enzsplit
