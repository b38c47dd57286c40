#include "console/teletype_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace enzsplit {
namespace {

// A teletype console between two pipes: the test types into one and reads the other.
class TeletypeConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe2(keyboard_, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(screen_, O_CLOEXEC | O_NONBLOCK), 0);
  }
  void TearDown() override {
    for (int fd : {keyboard_[0], keyboard_[1], screen_[0], screen_[1]}) {
      if (fd >= 0) ::close(fd);
    }
  }
  void Type(std::string_view bytes) {
    ASSERT_EQ(::write(keyboard_[1], bytes.data(), bytes.size()), static_cast<long>(bytes.size()));
  }
  void EndInput() {
    ::close(keyboard_[1]);
    keyboard_[1] = -1;
  }
  std::string Shown() {
    std::string text;
    char buffer[512];
    long n;
    while ((n = ::read(screen_[0], buffer, sizeof buffer)) > 0) text.append(buffer, n);
    return text;
  }
  TeletypeConsole Console() { return TeletypeConsole(keyboard_[0], screen_[1]); }

  int keyboard_[2] = {-1, -1};
  int screen_[2] = {-1, -1};
};

TEST_F(TeletypeConsoleTest, WritesTextAsPlainLinesAndNothingForScreenOperations) {
  TeletypeConsole console = Console();
  console.SetForeground(kYellow);
  console.DefineWindow(1, 1, 80, 25);
  console.ClearWindow();
  console.MoveCursor(1, 3);
  console.PutLine("  header");
  console.PutLine("");
  console.PutText("bar ");
  console.PutText("end");
  console.SetBackground(kBrown);
  console.DefineWindow(1, 1, 80, 25);
  console.PutText("next");
  console.Finish();
  EXPECT_EQ(Shown(), "  header\n\nbar end\nnext\n");
}

TEST_F(TeletypeConsoleTest, ShowsControlBytesVisibly) {
  TeletypeConsole console = Console();
  console.PutLine("a\x1b[2Jb\rc");
  console.Finish();
  EXPECT_EQ(Shown(), "a^[[2Jb^Mc\n");
}

// A screen's lines go out together, all of them before the console waits for a key; a screen
// larger than what is held goes out as it is written.
TEST_F(TeletypeConsoleTest, ShowsAScreenWholeBeforeAKeyIsAwaited) {
  Type("\r");
  TeletypeConsole console = Console();
  console.PutLine("first");
  console.PutText("second");
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(console.NextKey(), '\r');
  EXPECT_EQ(Shown(), "first\nsecond");
  console.PutLine("");
  console.PutLine("third");
  EXPECT_FALSE(console.KeyWaiting());
  EXPECT_EQ(Shown(), "\nthird\n");
  const std::string longLine(5000, 'x');
  console.PutLine(longLine);
  EXPECT_EQ(Shown(), longLine + "\n");
}

TEST_F(TeletypeConsoleTest, FinishEndsNoLineThatIsAlreadyEnded) {
  TeletypeConsole console = Console();
  console.PutLine("done");
  console.Finish();
  console.Finish();
  EXPECT_EQ(Shown(), "done\n");
}

TEST_F(TeletypeConsoleTest, EachInputByteIsOneKeyAndANulWithAByteWaitingIsExtended) {
  Type(std::string("\0;\x1b\r", 4));
  TeletypeConsole console = Console();
  EXPECT_EQ(console.NextKey(), 0);
  EXPECT_TRUE(console.KeyWaiting());
  EXPECT_EQ(console.NextKey(), ';');
  EXPECT_EQ(console.NextKey(), 27);
  EXPECT_EQ(console.NextKey(), '\r');
  EXPECT_FALSE(console.KeyWaiting()) << "no byte, and the input is still open";
}

TEST_F(TeletypeConsoleTest, TheEndOfInputIsEscapeEveryTime) {
  Type("x");
  EndInput();
  TeletypeConsole console = Console();
  EXPECT_EQ(console.NextKey(), 'x');
  EXPECT_EQ(console.NextKey(), 27);
  EXPECT_TRUE(console.KeyWaiting());
  EXPECT_EQ(console.NextKey(), 27);
}

}  // namespace
}  // namespace enzsplit
