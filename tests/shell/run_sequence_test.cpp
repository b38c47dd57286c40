/*
 * Runs the whole sequence from a source path to finished subfiles on a model console and a file
 * system in memory. A test sets up files_ and the queued keys, calls Run, and then looks at the
 * outcome, the screen and the files. The outcome keeps exit status, file failure and interruption
 * apart, and the tests fix which of them a given ending sets.
 */
#include "shell/run_sequence.h"

#include <gtest/gtest.h>

#include "tests/support/catalogue_builder.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/model_console.h"

namespace enzsplit {
namespace {

using testing::EnzymeLine;
using testing::ModelConsole;

constexpr const char* kSubfileNames[] = {"ALL.ENZ", "ALLSYMM.ENZ", "6BASE.ENZ", "5BASE.ENZ"};

// The run sequence on the memory file system: every file it touches is in files_.
class RunSequenceTest : public ::testing::Test {
 protected:
  RunOutcome Run(ModelConsole& console, const char* path) {
    return RunSequence(console, path ? std::optional(SourcePath(path)) : std::nullopt, catalogue_,
                       files_, watch_);
  }
  void WriteFile(const std::string& path, std::string contents) {
    files_.SetFile(path, std::move(contents));
  }
  std::string ReadFile(const std::string& path) const {
    const std::string* contents = files_.File(path);
    // The marker makes a missing file fail a comparison with a readable message, where following
    // the null pointer would crash the test.
    return contents ? *contents : "(none)";
  }
  bool NoSubfiles() const {
    for (const char* name : kSubfileNames) {
      if (files_.File(name) != nullptr) return false;
    }
    return true;
  }
  // fromRow lets a test skip rows that hold a message: with a refusal on row 3, the blank part
  // starts at row 4.
  static void ExpectClearedScreen(const ScreenModel& screen, int fromRow) {
    for (int row = fromRow; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        ASSERT_EQ(screen.At(column, row), (Cell{' ', kLightGrey, kBlack})) << row << "," << column;
      }
    }
  }

  EnzymeCatalogue catalogue_;
  MemoryFileSystem files_;
  NoTemporaryFileWatch watch_;
};

TEST_F(RunSequenceTest, WithoutASourceAsksForOne) {
  ModelConsole console;
  const RunOutcome outcome = Run(console, nullptr);
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_FALSE(outcome.failure);
  EXPECT_TRUE(console.screen().RowText(1).view().starts_with(
      "Please enter the source enzyme file as a parameter.  "));
  EXPECT_EQ(console.screen().Cursor().row, 2);
  EXPECT_TRUE(NoSubfiles());
}

TEST_F(RunSequenceTest, AMissingSourceIsNamedWholeForTheConsoleToShow) {
  ModelConsole console;
  // The escape byte in the name reaches the screen model unchanged, so the run sequence must
  // neither strip nor shorten the name. A missing source still ends with status 0.
  const RunOutcome outcome = Run(console, "no\x1b[2Jsuch.enz");
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_TRUE(console.screen().RowText(1).view().starts_with(
      "The file no\x1b[2Jsuch.enz does not exist.  "));
  EXPECT_TRUE(NoSubfiles());
}

TEST_F(RunSequenceTest, CancelLeavesAClearedScreenAndNoSubfiles) {
  WriteFile("enzymes.enz", EnzymeLine("EcoR1", "G/AATTC") + "\r\n");
  ModelConsole console({27});
  const RunOutcome outcome = Run(console, "enzymes.enz");
  EXPECT_EQ(outcome.exitStatus, 0);
  ExpectClearedScreen(console.screen(), 1);
  EXPECT_EQ(console.screen().Cursor().row, 3);
  EXPECT_TRUE(NoSubfiles());
}

TEST_F(RunSequenceTest, RunConvertsTheSourceAndClearsTheScreen) {
  const std::string eco = EnzymeLine("EcoR1", "G/AATTC"), alu = EnzymeLine("Alu1", "AG/CT");
  WriteFile("enzymes.enz", eco + "\r\n" + alu + "\r\n");
  ModelConsole console({13});
  const RunOutcome outcome = Run(console, "enzymes.enz");
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_FALSE(outcome.failure);
  // Alu1 comes out before EcoR1 although the source has them the other way round. 6BASE.ENZ gets
  // just EcoR1, since G/AATTC has six bases, not counting the slash, and AG/CT has four.
  EXPECT_EQ(ReadFile("ALL.ENZ"), alu + "\r\n" + eco + "\r\n");
  EXPECT_EQ(ReadFile("6BASE.ENZ"), eco + "\r\n");
  ExpectClearedScreen(console.screen(), 1);
  EXPECT_EQ(console.screen().Cursor().column, 1);
  EXPECT_EQ(console.screen().Cursor().row, 3);
}

TEST_F(RunSequenceTest, ASourceNamedLikeASubfileIsReadWholeBeforeItIsReplaced) {
  const std::string eco = EnzymeLine("EcoR1", "G/AATTC"), bsa = EnzymeLine("BsaI", "GGTCTC");
  // ALLSYMM.ENZ is both source and output here. Had it been replaced before it was read to the
  // end, entries would be missing from ALL.ENZ. GGTCTC reads GAGACC on the opposite strand, so it
  // is not symmetric and the new ALLSYMM.ENZ holds just EcoR1.
  WriteFile("ALLSYMM.ENZ", eco + "\r\n" + bsa + "\r\n");
  ModelConsole console({13});
  ASSERT_EQ(Run(console, "ALLSYMM.ENZ").exitStatus, 0);
  EXPECT_EQ(ReadFile("ALL.ENZ"), bsa + "\r\n" + eco + "\r\n");
  EXPECT_EQ(ReadFile("ALLSYMM.ENZ"), eco + "\r\n");
}

TEST_F(RunSequenceTest, TooManyEntriesAreRefusedBeforeAnySubfileIsTouched) {
  std::string bytes;
  // Counting from 0 up to and including kMaxEntries makes one entry more than the limit.
  for (int k = 0; k <= kMaxEntries; ++k)
    bytes += EnzymeLine(testing::Numbered("E", k), "GAATTC") + "\r\n";
  WriteFile("big.enz", bytes);
  WriteFile("ALL.ENZ", "kept\r\n");
  ModelConsole console({13});
  const RunOutcome outcome = Run(console, "big.enz");
  EXPECT_EQ(outcome.exitStatus, kTooManyEntriesExitStatus);
  EXPECT_FALSE(outcome.failure);
  EXPECT_TRUE(console.screen().RowText(3).view().starts_with(
      "The file big.enz holds more than 300 enzymes; no subfiles were made."));
  ExpectClearedScreen(console.screen(), 4);
  // The old ALL.ENZ must survive, so the count has to be settled before the first subfile is
  // replaced.
  EXPECT_EQ(ReadFile("ALL.ENZ"), "kept\r\n");
  EXPECT_EQ(files_.File("ALLSYMM.ENZ"), nullptr);
}

TEST_F(RunSequenceTest, AFileFailureIsHandedUpWithoutClearingTheScreen) {
  WriteFile("enzymes.enz", EnzymeLine("EcoR1", "G/AATTC") + "\r\n");
  // A directory that already has the subfile's name makes creating it fail with EISDIR.
  files_.AddDirectory("ALL.ENZ");
  ModelConsole console({'x'});
  const RunOutcome outcome = Run(console, "enzymes.enz");
  ASSERT_TRUE(outcome.failure);
  EXPECT_EQ(*outcome.failure, (FileFailure{EISDIR, FileOperation::CreateSubfile}));
  // The main screen is still up, so reporting the failure is left to the caller.
  EXPECT_TRUE(console.screen().RowText(3).view().starts_with("  The restriction enzymes"));
}

TEST_F(RunSequenceTest, ABreakDuringTheConversionIsHandedUpWithNothingWritten) {
  WriteFile("enzymes.enz", EnzymeLine("EcoR1", "G/AATTC") + "\r\n");
  // What a file operation stopped by Ctrl-C reports.
  files_.FailCall(MemoryFileSystem::Call::OpenForReading, EINTR);
  ModelConsole console({'x'});
  const RunOutcome outcome = Run(console, "enzymes.enz");
  // EINTR is turned into an interruption with its own exit status, and the failure stays empty.
  EXPECT_TRUE(outcome.interrupted);
  EXPECT_EQ(outcome.exitStatus, kBreakExitStatus);
  EXPECT_FALSE(outcome.failure);
  EXPECT_TRUE(NoSubfiles());
}

TEST_F(RunSequenceTest, ABreakAtTheFrontScreensEndsTheRunWithTheScreenAsItStands) {
  WriteFile("enzymes.enz", EnzymeLine("EcoR1", "G/AATTC") + "\r\n");
  ModelConsole console({0, 59, ModelConsole::kBreak});
  const RunOutcome outcome = Run(console, "enzymes.enz");
  EXPECT_TRUE(outcome.interrupted);
  EXPECT_EQ(outcome.exitStatus, kBreakExitStatus);
  EXPECT_TRUE(NoSubfiles());
  // The last recorded screen is the one that stood when the break was read, here the info screen
  // opened by 0, 59. Its text must equal that of the final screen, so nothing may be cleared or
  // printed after the break.
  const ScreenModel& atBreak = console.screensAtKeyReads().back();
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(console.screen().RowText(row), atBreak.RowText(row)) << "row " << row;
  }
  EXPECT_TRUE(console.endings().empty()) << "the run sequence ends nothing itself";
}

}  // namespace
}  // namespace enzsplit
