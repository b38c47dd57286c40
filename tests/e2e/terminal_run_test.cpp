// The built program in a real terminal emulator: tmux runs an interactive shell in an 80x25
// pane; keys go in with send-keys and the screen comes back with capture-pane.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/e2e/e2e_paths.h"
#include "tests/support/screen_fixtures.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace enzsplit::testing {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kMainRows = ScreenRows("main", "source.enz");
const std::vector<std::string> kInfoRows = ScreenRows("info");
const std::string kHeader = kMainRows[2];
const std::string kMainBar = Trimmed(kMainRows[24]);
const std::string kInfoFirstRow = kInfoRows[2];
const std::string kInfoBar = Trimmed(kInfoRows[24]);

// How the terminal shows yellow: a bright colour where it has 16 colours, bold where it has 8.
struct TerminalCase {
  const char* type;
  const char* yellow;
};

class TerminalRun : public ::testing::TestWithParam<TerminalCase> {
 protected:
  TerminalRun() : tmux_(directory_.path(), GetParam().type) {
    fs::copy_file(kFixtures / "conversion" / "source.enz", directory_ / "source.enz");
    fs::create_symlink(kBinary, directory_ / "enzsplit");
  }

  // Starts the program from the shell, saving the terminal modes before and after it.
  void Start(const std::string& arguments = "source.enz") {
    tmux_.Type("stty -g >modes.before; ./enzsplit " + arguments +
               "; echo status=$?; stty -g >modes.after");
  }
  void StartAndWaitForMainScreen() {
    Start();
    ASSERT_TRUE(tmux_.WaitFor(kHeader));
    tmux_.Settle();
  }
  void ExpectTerminalRestored() {
    ASSERT_TRUE(
        tmux_.WaitUntil([&](const auto&) { return fs::exists(directory_ / "modes.after"); }));
    tmux_.Settle();
    EXPECT_EQ(ReadFile(directory_ / "modes.after"), ReadFile(directory_ / "modes.before"));
    EXPECT_EQ(tmux_.Query("#{cursor_flag} #{keypad_cursor_flag} #{keypad_flag} #{alternate_on}"),
              "1 0 0 0")
        << "cursor visible, cursor keys and keypad back in normal mode, no alternate screen";
  }
  bool AnySubfile() const {
    for (const char* name : {"ALL.ENZ", "ALLSYMM.ENZ", "6BASE.ENZ", "5BASE.ENZ"}) {
      if (fs::exists(directory_ / name)) return true;
    }
    return false;
  }
  std::string Yellow() const { return GetParam().yellow; }

  TempDirectory directory_;
  TmuxSession tmux_;
};

TEST_P(TerminalRun, ShowsBothScreensInTheirColoursAndRunsAfterEscapeAndEnter) {
  StartAndWaitForMainScreen();
  std::vector<std::string> rows = tmux_.Rows();
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[2], kHeader);
  EXPECT_EQ(rows[5], "      ALL.ENZ  -  All enzymes, ordered alphabetically by their names.");
  EXPECT_EQ(rows[15], "                  E.g. Hinc2 site has effective length of 5.");
  EXPECT_EQ(rows[24], kMainBar);
  std::vector<std::string> coloured = tmux_.RowsWithAttributes();
  EXPECT_EQ(coloured[0].substr(0, Yellow().size() + 5), Yellow() + "\x1b[47m") << "light grey";
  EXPECT_EQ(coloured[24].substr(0, 5), "\x1b[43m") << "brown status bar";
  EXPECT_EQ(tmux_.Cursor(), std::make_pair(77, 24)) << "after the status bar text";

  tmux_.Press("F1");
  ASSERT_TRUE(tmux_.WaitFor(kInfoFirstRow));
  tmux_.Settle();
  rows = tmux_.Rows();
  EXPECT_EQ(rows[2], kInfoFirstRow);
  EXPECT_EQ(rows[14], "     EcoR1                   G/AATTC");
  EXPECT_EQ(rows[20], "     V =  A or C     W =  G or T     N =  A,C,G or T");
  EXPECT_EQ(rows[24], kInfoBar);
  coloured = tmux_.RowsWithAttributes();
  EXPECT_EQ(coloured[0].substr(0, Yellow().size() + 5), Yellow() + "\x1b[43m") << "brown";
  EXPECT_EQ(coloured[24].substr(0, 5), "\x1b[47m") << "light grey status bar";

  for (const char* ignored : {"F1", "Enter", "x", "Down"}) tmux_.Press(ignored);
  tmux_.Settle();
  EXPECT_EQ(tmux_.Rows()[2], kInfoFirstRow) << "the information screen waits for ESC";

  tmux_.Press("Escape");
  ASSERT_TRUE(tmux_.WaitFor(kHeader));
  EXPECT_FALSE(AnySubfile());
  tmux_.Press("Enter");
  ASSERT_TRUE(tmux_.WaitFor("status=0"));
  ExpectTerminalRestored();
  rows = tmux_.Rows();
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], "");
  EXPECT_EQ(rows[2], "status=0") << "the prompt comes back at the start of row 3";
  EXPECT_EQ(tmux_.RowsWithAttributes()[2], "status=0") << "in the terminal's own attributes";
  for (const char* name : {"ALL.ENZ", "ALLSYMM.ENZ", "6BASE.ENZ", "5BASE.ENZ"}) {
    EXPECT_EQ(ReadFile(directory_ / name), ReadFile(kFixtures / "conversion" / name)) << name;
  }
}

TEST_P(TerminalRun, EscapeCancelsAndLeavesTheClearedScreenInTheTerminalsColours) {
  StartAndWaitForMainScreen();
  tmux_.Press("Escape");
  ASSERT_TRUE(tmux_.WaitFor("status=0"));
  ExpectTerminalRestored();
  const std::vector<std::string> rows = tmux_.Rows();
  EXPECT_EQ(rows[2], "status=0");
  EXPECT_EQ(rows[3], "$");
  EXPECT_EQ(tmux_.RowsWithAttributes(), rows) << "no colour left behind: the user's own theme";
  EXPECT_FALSE(AnySubfile());
}

TEST_P(TerminalRun, EscapeAndALetterAtOnceStillCancel) {
  StartAndWaitForMainScreen();
  tmux_.Press(std::vector<std::string>{"Escape", "x"});
  ASSERT_TRUE(tmux_.WaitFor("status=0"));
  EXPECT_FALSE(AnySubfile());
}

TEST_P(TerminalRun, CtrlSpaceIsAKeyOfItsOwnAndTheEscapeAfterItCounts) {
  StartAndWaitForMainScreen();
  tmux_.Press("F1");
  ASSERT_TRUE(tmux_.WaitFor(kInfoFirstRow));
  tmux_.Press(std::vector<std::string>{"C-Space", "Escape"});
  ASSERT_TRUE(tmux_.WaitFor(kHeader));
  tmux_.Press("C-Space");  // Ctrl-2 on the main screen: any other key
  ASSERT_TRUE(tmux_.WaitFor("status=0"));
  EXPECT_TRUE(AnySubfile());
}

// The screen stays as the break found it; "^C" stands on a line of its own below it in the
// terminal's own colours, and the shell's next line is clean.
TEST_P(TerminalRun, CtrlCEndsWithStatus255AndAUsableTerminal) {
  StartAndWaitForMainScreen();
  tmux_.Press("C-c");
  ASSERT_TRUE(tmux_.WaitFor("status=255"));
  ExpectTerminalRestored();
  EXPECT_FALSE(AnySubfile());
  const std::vector<std::string> rows = tmux_.Rows();
  const std::vector<std::string> coloured = tmux_.RowsWithAttributes();
  const auto status = std::find(rows.begin(), rows.end(), "status=255") - rows.begin();
  ASSERT_GE(status, 2);
  EXPECT_EQ(rows[status - 1], "^C");
  // capture-pane names the default colours where the row before had others: that is no colour.
  std::string breakRow = coloured[status - 1];
  for (const char* reset : {"\x1b[0m", "\x1b[39m", "\x1b[49m"}) {
    for (std::size_t at; (at = breakRow.find(reset)) != std::string::npos;) {
      breakRow.erase(at, std::string_view(reset).size());
    }
  }
  EXPECT_EQ(breakRow, "^C") << "in the terminal's own colours";
  EXPECT_EQ(coloured[status], "status=255");
  EXPECT_EQ(rows[status - 2], kMainBar) << "the bar as the break found it";
  EXPECT_EQ(coloured[status - 2].substr(0, 5), "\x1b[43m") << "still brown";
}

// No handler sees SIGKILL: every frame already ends in the terminal's own attributes, so what
// the program last sent before the kill sets no colour for the shell.
TEST_P(TerminalRun, AKilledProgramLeavesNoColourForTheShell) {
  tmux_.RecordOutput(directory_ / "sent.raw");
  tmux_.Type("sh -c 'echo $$ >pid; exec ./enzsplit source.enz'; echo status=$?; stty sane");
  ASSERT_TRUE(tmux_.WaitFor(kMainBar));
  tmux_.Settle();
  ::kill(std::stoi(ReadFile(directory_ / "pid")), SIGKILL);
  ASSERT_TRUE(tmux_.WaitFor("status=137"));
  tmux_.Settle();
  const std::string sent = ReadFile(directory_ / "sent.raw");
  const std::size_t lastColour = sent.rfind("43m");  // the bar's brown, set last
  ASSERT_NE(lastColour, std::string::npos);
  const std::string after = sent.substr(lastColour);
  EXPECT_TRUE(after.find("\x1b[m") != std::string::npos ||
              after.find("\x1b[0m") != std::string::npos)
      << "the attributes are reset after the last colour the program set";
}

// A resize that changes the layout: at 24 rows the screen's row 1 is out of view, at 25 it is
// back; the terminal keeps no old picture that could hide a missing redraw.
TEST_P(TerminalRun, AResizeThatMovesTheRowsRedrawsThemWhereTheyNowBelong) {
  tmux_.Resize(80, 24);
  StartAndWaitForMainScreen();
  ASSERT_EQ(tmux_.Rows()[1], kHeader);
  tmux_.Resize(80, 25);
  ASSERT_TRUE(tmux_.WaitUntil([](const auto& rows) {
    return rows.size() == 25 && rows[2] == kHeader && rows[24] == kMainBar && rows[1].empty() &&
           rows[23].empty();
  }));
  tmux_.Press("Escape");
  ASSERT_TRUE(tmux_.WaitFor("status=0"));
}

TEST_P(TerminalRun, AResizeRedrawsAndKeepsWaiting) {
  StartAndWaitForMainScreen();
  tmux_.Resize(100, 30);
  tmux_.Settle();
  std::vector<std::string> rows = tmux_.Rows();
  ASSERT_EQ(rows.size(), 30u);
  EXPECT_EQ(rows[2], kHeader);
  EXPECT_EQ(rows[24], kMainBar);
  EXPECT_EQ(rows[25], "") << "nothing stale below the screen";
  EXPECT_FALSE(AnySubfile());
  tmux_.Resize(80, 25);
  tmux_.Settle();
  EXPECT_EQ(tmux_.Rows()[2], kHeader);
  tmux_.Press("Escape");
  ASSERT_TRUE(tmux_.WaitFor("status=0"));
  EXPECT_FALSE(AnySubfile());
}

TEST_P(TerminalRun, CtrlZSuspendsWithTheTerminalGivenBackAndFgRedraws) {
  // Started alone, not in a list: the shell would go on with the rest of a list on a stop.
  tmux_.Type("stty -g >modes.before");
  tmux_.Type("./enzsplit source.enz");
  ASSERT_TRUE(tmux_.WaitFor(kMainBar));
  tmux_.Press("C-z");
  ASSERT_TRUE(tmux_.WaitFor("Stopped"));
  tmux_.Type("stty -g >modes.suspended");
  ASSERT_TRUE(tmux_.WaitFor("$ stty -g >modes.suspended"));
  tmux_.Type("fg");
  ASSERT_TRUE(tmux_.WaitFor(kHeader));
  tmux_.Settle();
  EXPECT_EQ(tmux_.Rows()[24], kMainBar);
  tmux_.Press("Escape");
  // The program reads the byte after ESC to tell ESC from a key string: wait for the prompt.
  ASSERT_TRUE(tmux_.WaitUntil([](const auto& rows) { return rows[2] == "$"; }));
  tmux_.Type("echo status=$?; stty -g >modes.after");
  ASSERT_TRUE(tmux_.WaitFor("status=0"));
  ExpectTerminalRestored();
  EXPECT_EQ(ReadFile(directory_ / "modes.suspended"), ReadFile(directory_ / "modes.before"));
}

// Whether the shell's `jobs`, typed last, lists the job as stopped (not running).
bool JobsListStopped(const std::vector<std::string>& rows) {
  const auto typed = std::find(rows.rbegin(), rows.rend(), "$ jobs");
  return typed != rows.rend() && typed != rows.rbegin() &&
         (typed - 1)->find("Stopped") != std::string::npos;
}

// Every order of Ctrl-Z, bg and fg: continued in the background, the program stops itself
// rather than wait for keys that go to the shell; fg brings its screen and keyboard back, F1
// then shows the information screen; and a second Ctrl-Z gives the terminal back as the first
// did.
TEST_P(TerminalRun, CtrlZBgFgThenKeysWorkAndASecondCtrlZGivesTheTerminalBack) {
  tmux_.Type("stty -g >modes.before");
  tmux_.Type("sh -c 'echo $$ >pid; exec ./enzsplit source.enz'");
  ASSERT_TRUE(tmux_.WaitFor(kMainBar));
  tmux_.Settle();
  const fs::path process = "/proc/" + std::to_string(std::stoi(ReadFile(directory_ / "pid")));
  const auto stopped = [&] {
    std::ifstream status(process / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.starts_with("State:")) return line.find('T') != std::string::npos;
    }
    return false;
  };
  tmux_.Press("C-z");
  ASSERT_TRUE(tmux_.WaitFor("Stopped"));
  // Continued in the background, it wants the terminal, so it stops rather than wait there for
  // keys that go to the shell.
  tmux_.Type("bg");
  ASSERT_TRUE(tmux_.WaitFor("$ bg"));
  ASSERT_TRUE(tmux_.WaitUntil([&](const auto&) { return stopped(); }))
      << "still running in the background";
  tmux_.Type("fg");
  ASSERT_TRUE(tmux_.WaitUntil([](const auto& rows) { return rows[24] == kMainBar; }));
  tmux_.Settle();
  tmux_.Press("F1");
  ASSERT_TRUE(tmux_.WaitFor(kInfoFirstRow));
  tmux_.Press("C-z");
  ASSERT_TRUE(tmux_.WaitFor("Stopped"));
  // The typed line holds "saved" too: the command has run when a row is that word alone.
  tmux_.Type("stty -g >modes.suspended; echo saved");
  ASSERT_TRUE(tmux_.WaitUntil(
      [](const auto& rows) { return std::find(rows.begin(), rows.end(), "saved") != rows.end(); }));
  EXPECT_EQ(ReadFile(directory_ / "modes.suspended"), ReadFile(directory_ / "modes.before"));
  // The shell sets its own modes back after any stop; the cursor and keypad are the program's.
  EXPECT_EQ(tmux_.Query("#{cursor_flag} #{keypad_cursor_flag} #{keypad_flag}"), "1 0 0")
      << "the second Ctrl-Z gave the terminal back too";
  tmux_.Type("fg");
  ASSERT_TRUE(tmux_.WaitFor(kInfoFirstRow));
  tmux_.Settle();
  tmux_.Press("Escape");
  ASSERT_TRUE(tmux_.WaitUntil([](const auto& rows) { return rows[24] == kMainBar; }));
  tmux_.Press("Escape");
  ASSERT_TRUE(tmux_.WaitUntil([](const auto& rows) { return rows[2] == "$"; }));
  tmux_.Type("echo status=$?; stty -g >modes.after");
  ASSERT_TRUE(tmux_.WaitFor("status=0"));
  ExpectTerminalRestored();
}

// Without a controlling terminal (setsid) there is no job control: killed, the program puts
// back the modes it set on the terminal it used.
TEST_P(TerminalRun, KilledWithoutAControllingTerminalItGivesTheModesBack) {
  tmux_.Type(
      "stty -g >modes.before; setsid -w sh -c 'echo $$ >pid; exec ./enzsplit "
      "source.enz'; echo status=$?; stty -g >modes.after");
  ASSERT_TRUE(tmux_.WaitFor(kMainBar));
  tmux_.Settle();
  ::kill(std::stoi(ReadFile(directory_ / "pid")), SIGTERM);
  ASSERT_TRUE(tmux_.WaitFor("status="));
  ExpectTerminalRestored();
}

// A job stopped with Ctrl-Z and killed from the shell ends at once: its handler leaves the
// terminal alone while it is not the foreground job, so the system does not stop it again.
TEST_P(TerminalRun, AStoppedJobEndsWhenKilled) {
  tmux_.Type("stty -g >modes.before");
  tmux_.Type("sh -c 'echo $$ >pid; exec ./enzsplit source.enz'");
  ASSERT_TRUE(tmux_.WaitFor(kMainBar));
  const fs::path process = "/proc/" + std::to_string(std::stoi(ReadFile(directory_ / "pid")));
  ASSERT_TRUE(fs::exists(process));
  tmux_.Press("C-z");
  ASSERT_TRUE(tmux_.WaitFor("Stopped"));
  tmux_.Type("kill %1");
  // Ended: gone, or a zombie the shell has yet to reap (bash sometimes reaps it only at its
  // next SIGCHLD, and meanwhile still lists the job as it last saw it).
  const auto ended = [&] {
    std::ifstream status(process / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.starts_with("State:")) return line.find('Z') != std::string::npos;
    }
    return true;
  };
  ASSERT_TRUE(tmux_.WaitUntil([&](const auto&) { return ended(); })) << "the job has ended";
  tmux_.Type("jobs -l; stty -g >modes.after");
  ASSERT_TRUE(tmux_.WaitUntil([&](const auto&) { return fs::exists(directory_ / "modes.after"); }));
  for (const std::string& row : tmux_.Rows()) {
    EXPECT_EQ(row.find("Stopped (tty output)"), row.npos) << "stopped again on its way out";
  }
  ExpectTerminalRestored();
  EXPECT_FALSE(AnySubfile());
}

// A stop no handler sees (SIGSTOP): on fg the keyboard mode is set again, so F1 is a key, not
// text echoed on the screen.
TEST_P(TerminalRun, ContinuedAfterSigstopTheKeysWorkAgain) {
  tmux_.Type("sh -c 'echo $$ >pid; exec ./enzsplit source.enz'");
  ASSERT_TRUE(tmux_.WaitFor(kMainBar));
  tmux_.Settle();
  ::kill(std::stoi(ReadFile(directory_ / "pid")), SIGSTOP);
  ASSERT_TRUE(tmux_.WaitFor("Stopped"));
  tmux_.Type("fg");
  ASSERT_TRUE(tmux_.WaitUntil([](const auto& rows) { return rows[24] == kMainBar; }));
  tmux_.Press("F1");
  ASSERT_TRUE(tmux_.WaitFor(kInfoFirstRow));
  for (const std::string& row : tmux_.Rows()) EXPECT_EQ(row.find("^[OP"), row.npos) << row;
  tmux_.Press("Escape");
  ASSERT_TRUE(tmux_.WaitUntil([](const auto& rows) { return rows[24] == kMainBar; }));
  tmux_.Press("Escape");
  ASSERT_TRUE(tmux_.WaitUntil([](const auto& rows) { return rows[2] == "$"; }));
}

TEST_P(TerminalRun, ARunFailureReportIsShownAndTheTerminalGivenBack) {
  fs::create_directory(directory_ / "ALL.ENZ");
  StartAndWaitForMainScreen();
  tmux_.Press("Enter");
  ASSERT_TRUE(tmux_.WaitFor("status=21"));
  ExpectTerminalRestored();
  EXPECT_TRUE(tmux_.WaitFor("Runtime error 021 at 0002:0010."));
}

TEST_P(TerminalRun, MessagesAppearAtTheShellsCursorWithTheRestOfTheScreenUntouched) {
  tmux_.Type("echo marker-line");
  ASSERT_TRUE(tmux_.WaitFor("marker-line"));
  tmux_.Type("./enzsplit; echo status=$?");
  ASSERT_TRUE(tmux_.WaitFor("status=0"));
  tmux_.Type("./enzsplit missing.enz; echo status=$?");
  ASSERT_TRUE(tmux_.WaitFor("does not exist"));
  tmux_.Settle();
  const std::vector<std::string> rows = tmux_.Rows();
  EXPECT_EQ(rows[0], "$ echo marker-line");
  EXPECT_EQ(rows[1], "marker-line");
  EXPECT_EQ(rows[3], "Please enter the source enzyme file as a parameter.");
  EXPECT_EQ(rows[4], "status=0");
  EXPECT_EQ(rows[6], "The file missing.enz does not exist.");
  EXPECT_EQ(rows[7], "status=0");
  const std::vector<std::string> coloured = tmux_.RowsWithAttributes();
  EXPECT_EQ(coloured[3], rows[3]) << "in the terminal's own colours";
}

TEST_P(TerminalRun, TerminationAndCrashSignalsGiveTheTerminalBack) {
  for (int signal : {SIGTERM, SIGHUP, SIGSEGV}) {
    fs::remove(directory_ / "modes.after");
    tmux_.Type("clear");
    // The shell writes its process number, then becomes the program.
    tmux_.Type(
        "stty -g >modes.before; sh -c 'echo $$ >pid; exec ./enzsplit source.enz';"
        " echo status=$?; stty -g >modes.after");
    ASSERT_TRUE(tmux_.WaitFor(kMainBar));
    tmux_.Settle();
    ::kill(std::stoi(ReadFile(directory_ / "pid")), signal);
    const std::string status = "status=" + std::to_string(128 + signal);
    ASSERT_TRUE(tmux_.WaitFor(status));
    ExpectTerminalRestored();
    const std::vector<std::string> rows = tmux_.Rows();
    const auto bar = std::find(rows.begin(), rows.end(), kMainBar);
    EXPECT_NE(bar, rows.end()) << "the bar kept whole: the shell writes below the screen";
    EXPECT_NE(std::find(bar, rows.end(), status), rows.end());
  }
  EXPECT_FALSE(AnySubfile());
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalRun,
                         ::testing::Values(TerminalCase{"tmux-256color", "\x1b[93m"},
                                           TerminalCase{"screen", "\x1b[1m\x1b[33m"}),
                         [](const auto& info) {
                           std::string name = info.param.type;
                           std::erase(name, '-');
                           return name;
                         });

class OtherKeysRun : public ::testing::TestWithParam<const char*> {};

TEST_P(OtherKeysRun, OnTheMainScreen) {
  TempDirectory directory;
  fs::copy_file(kFixtures / "conversion" / "source.enz", directory / "source.enz");
  TmuxSession tmux(directory.path(), "tmux-256color");
  tmux.Type(kBinary + " source.enz; echo status=$?");
  ASSERT_TRUE(tmux.WaitFor("<F1> - info"));
  tmux.Press(GetParam());
  ASSERT_TRUE(tmux.WaitFor("status=0"));
  EXPECT_EQ(ReadFile(directory / "ALL.ENZ"), ReadFile(kFixtures / "conversion" / "ALL.ENZ"));
}

INSTANTIATE_TEST_SUITE_P(Keys, OtherKeysRun, ::testing::Values("F2", "F12", "Up", "Home", "q"),
                         [](const auto& info) { return std::string(info.param); });

TEST(DumbTerminal, GetsThePlainLineConsoleReadingKeysWithoutEnter) {
  TempDirectory directory;
  fs::copy_file(kFixtures / "conversion" / "source.enz", directory / "source.enz");
  TmuxSession tmux(directory.path(), "tmux-256color");
  tmux.Type("stty -g >modes.before; TERM=dumb " + kBinary +
            " source.enz; echo status=$?; stty -g >modes.after");
  ASSERT_TRUE(tmux.WaitFor("<F1> - info"));
  // F1 arrives as the emulator's key string, ESC O P: the information text, not a cancel.
  tmux.Press("F1");
  ASSERT_TRUE(tmux.WaitFor(kInfoFirstRow));
  tmux.Press("Escape");
  ASSERT_TRUE(tmux.WaitUntil([](const auto& rows) {
    const auto info = std::find(rows.begin(), rows.end(), kInfoBar);
    return info != rows.end() && std::find(info, rows.end(), kHeader) != rows.end();
  })) << "the main screen again after the information";
  tmux.Press("x");
  ASSERT_TRUE(tmux.WaitFor("status=0"));
  EXPECT_TRUE(fs::exists(directory / "ALL.ENZ"));
  for (const std::string& row : tmux.Rows()) EXPECT_EQ(row.find("run     x"), row.npos) << row;
  tmux.Settle();
  EXPECT_EQ(ReadFile(directory / "modes.after"), ReadFile(directory / "modes.before"));
}

// F1 as the emulator sends it, under a TERM whose entry lists another string for it.
TEST(ImperfectTerm, F1StillShowsTheInformationScreen) {
  TempDirectory directory;
  fs::copy_file(kFixtures / "conversion" / "source.enz", directory / "source.enz");
  TmuxSession tmux(directory.path(), "tmux-256color");
  tmux.Type("TERM=linux " + kBinary + " source.enz; echo status=$?");
  ASSERT_TRUE(tmux.WaitFor("<F1> - info"));
  tmux.Press("F1");
  ASSERT_TRUE(tmux.WaitFor(kInfoBar));
  tmux.Press("Escape");
  ASSERT_TRUE(tmux.WaitFor(kMainBar));
  tmux.Press("Escape");
  ASSERT_TRUE(tmux.WaitFor("status=0"));
  EXPECT_FALSE(fs::exists(directory / "ALL.ENZ"));
}

// Ctrl-Z while the program waits in a blocked open, then fg, or bg and fg (which sends no
// signal to a job running): after fg the keyboard mode is back and the screen drawn again at
// once, so the shell's lines are gone and keys typed while it waits do not echo over the
// screen; a resize while it waits redraws at once too.
class BlockedOpenStopped : public ::testing::TestWithParam<bool> {};

TEST_P(BlockedOpenStopped, FgAndAResizeRedrawAtOnceWhileStillWaiting) {
  const bool throughBackground = GetParam();
  TempDirectory directory;
  fs::copy_file(kFixtures / "conversion" / "source.enz", directory / "source.enz");
  ASSERT_EQ(::mkfifo((directory / "fifo.enz").c_str(), 0600), 0);
  TmuxSession tmux(directory.path(), "tmux-256color");
  tmux.Type(kBinary + " fifo.enz");
  ASSERT_TRUE(tmux.WaitFor(kMainBar));
  tmux.Press("Enter");  // the program now waits for a writer
  tmux.Settle();
  tmux.Press("C-z");
  ASSERT_TRUE(tmux.WaitFor("Stopped"));
  if (throughBackground) {
    tmux.Type("bg");
    tmux.Type("echo shell-is-here");
    ASSERT_TRUE(tmux.WaitFor("shell-is-here"));
    tmux.Settle();
  }
  tmux.Type("fg");
  const auto wholeScreen = [](const std::vector<std::string>& rows) {
    return rows[2].find("The restriction enzymes in file fifo.enz") != rows[2].npos &&
           rows.back() == kMainBar &&
           std::none_of(rows.begin(), rows.end(), [](const std::string& row) {
             return row.find("Stopped") != row.npos || row.find("shell-is-here") != row.npos ||
                    row.find("fg") == 0;
           });
  };
  ASSERT_TRUE(tmux.WaitUntil(wholeScreen));
  tmux.Press(std::vector<std::string>{"a", "b", "c"});
  tmux.Settle();
  for (const std::string& row : tmux.Rows()) EXPECT_EQ(row.find("abc"), row.npos) << row;
  // At 24 rows the screen's row 1 is out of view: its rows move up, the bar to the last row.
  tmux.Resize(80, 24);
  ASSERT_TRUE(tmux.WaitUntil([](const std::vector<std::string>& rows) {
    return rows.size() == 24 &&
           rows[1].find("The restriction enzymes in file fifo.enz") != rows[1].npos &&
           rows[23] == kMainBar;
  }));
  {
    std::ofstream writer(directory / "fifo.enz", std::ios::binary);
    writer << ReadFile(directory / "source.enz");
  }
  ASSERT_TRUE(tmux.WaitUntil([&](const auto&) { return fs::exists(directory / "5BASE.ENZ"); }));
  EXPECT_EQ(ReadFile(directory / "ALL.ENZ"), ReadFile(kFixtures / "conversion" / "ALL.ENZ"));
}

INSTANTIATE_TEST_SUITE_P(Ways, BlockedOpenStopped, ::testing::Values(false, true),
                         [](const auto& info) {
                           return std::string(info.param ? "BgThenFg" : "Fg");
                         });

// Sent to the background while it waits for its catalogue, the program converts there, but
// leaves the shell's screen and modes alone until fg brings it back to end its screen.
TEST(BlockedOpen, InTheBackgroundItConvertsAndTouchesTheScreenOnlyAfterFg) {
  TempDirectory directory;
  fs::copy_file(kFixtures / "conversion" / "source.enz", directory / "source.enz");
  ASSERT_EQ(::mkfifo((directory / "fifo.enz").c_str(), 0600), 0);
  TmuxSession tmux(directory.path(), "tmux-256color");
  tmux.Type("stty -g >modes.before");
  tmux.Type(kBinary + " fifo.enz");
  ASSERT_TRUE(tmux.WaitFor(kMainBar));
  tmux.Settle();
  tmux.Press("Enter");  // the program now waits for a writer
  tmux.Settle();
  tmux.Press("C-z");
  ASSERT_TRUE(tmux.WaitFor("Stopped"));
  tmux.Type("bg");
  tmux.Type("stty -g >modes.background; echo shell-is-here");
  ASSERT_TRUE(tmux.WaitFor("shell-is-here"));
  {
    std::ofstream writer(directory / "fifo.enz", std::ios::binary);
    writer << ReadFile(directory / "source.enz");
  }
  ASSERT_TRUE(tmux.WaitUntil([&](const auto&) { return fs::exists(directory / "5BASE.ENZ"); }));
  tmux.Settle();
  tmux.Type("jobs");
  ASSERT_TRUE(tmux.WaitUntil(JobsListStopped));
  EXPECT_TRUE(tmux.WaitFor("shell-is-here")) << "the shell's screen is as the shell left it";
  EXPECT_EQ(tmux.Query("#{keypad_flag} #{alternate_on}"), "0 0");
  EXPECT_EQ(ReadFile(directory / "modes.background"), ReadFile(directory / "modes.before"));
  tmux.Type("fg; echo status=$?; stty -g >modes.after");
  ASSERT_TRUE(tmux.WaitFor("status=0"));
  ASSERT_TRUE(tmux.WaitUntil([&](const auto&) { return fs::exists(directory / "modes.after"); }));
  EXPECT_EQ(ReadFile(directory / "modes.after"), ReadFile(directory / "modes.before"));
  EXPECT_EQ(tmux.Query("#{cursor_flag} #{keypad_cursor_flag} #{keypad_flag} #{alternate_on}"),
            "1 0 0 0");
  EXPECT_EQ(ReadFile(directory / "ALL.ENZ"), ReadFile(kFixtures / "conversion" / "ALL.ENZ"));
}

// vt100's entry asks for delays after most strings; the terminal has flow control (xon), so none
// are sent, and no NUL bytes go out as padding.
TEST(PaddedTerminal, GetsNoPaddingBytesWhereItHasFlowControl) {
  TempDirectory directory;
  fs::copy_file(kFixtures / "conversion" / "source.enz", directory / "source.enz");
  TmuxSession tmux(directory.path(), "tmux-256color");
  tmux.RecordOutput(directory / "sent.raw");
  tmux.Type("TERM=vt100 " + kBinary + " source.enz; echo status=$?");
  ASSERT_TRUE(tmux.WaitFor(kMainBar));
  tmux.Press("Escape");
  ASSERT_TRUE(tmux.WaitFor("status=0"));
  tmux.Settle();
  const std::string sent = ReadFile(directory / "sent.raw");
  EXPECT_GT(sent.size(), 1000u) << "the screen went out";
  EXPECT_EQ(std::count(sent.begin(), sent.end(), '\0'), 0);
}

TEST(TypedAhead, KeysAfterTheOneThatRunsStayForTheShell) {
  TempDirectory directory;
  fs::copy_file(kFixtures / "conversion" / "source.enz", directory / "source.enz");
  TmuxSession tmux(directory.path(), "tmux-256color");
  tmux.Type(kBinary + " source.enz; echo status=$?");
  tmux.Press(
      std::vector<std::string>{"x", "e", "c", "h", "o", " ", "a", "h", "e", "a", "d", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("status=0"));
  EXPECT_TRUE(tmux.WaitUntil([](const auto& rows) {
    return std::find(rows.begin(), rows.end(), "ahead") != rows.end();
  })) << "the shell ran the command typed ahead";
  EXPECT_TRUE(fs::exists(directory / "ALL.ENZ"));
}

// On a terminal of 24 rows the screen's last row is the terminal's last: row 1 goes out of view.
TEST(ShortTerminal, ShowsBothBarsOnItsLastRow) {
  TempDirectory directory;
  fs::copy_file(kFixtures / "conversion" / "source.enz", directory / "source.enz");
  TmuxSession tmux(directory.path(), "tmux-256color", 80, 24);
  tmux.Type(kBinary + " source.enz; echo status=$?");
  ASSERT_TRUE(tmux.WaitFor(kMainBar));
  tmux.Settle();
  std::vector<std::string> rows = tmux.Rows();
  ASSERT_EQ(rows.size(), 24u);
  EXPECT_EQ(rows[1], kHeader);
  EXPECT_EQ(rows[23], kMainBar);
  tmux.Press("F1");
  ASSERT_TRUE(tmux.WaitFor(kInfoBar));
  tmux.Settle();
  rows = tmux.Rows();
  EXPECT_EQ(rows[1], kInfoFirstRow);
  EXPECT_EQ(rows[23], kInfoBar);
  tmux.Press("Escape");
  ASSERT_TRUE(tmux.WaitFor(kMainBar));
  tmux.Press("Enter");
  ASSERT_TRUE(tmux.WaitFor("status=0"));
  EXPECT_EQ(tmux.Rows()[1], "status=0") << "the prompt sits on the row that shows row 3";
}

}  // namespace
}  // namespace enzsplit::testing
