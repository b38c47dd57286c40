// The built program run with pipes on standard input and output: the plain-line console that
// scripts and logs get.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/e2e/e2e_paths.h"
#include "tests/support/catalogue_builder.h"
#include "tests/support/process_runner.h"
#include "tests/support/screen_fixtures.h"
#include "tests/support/temp_directory.h"

namespace enzsplit::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSubfiles[] = {"ALL.ENZ", "ALLSYMM.ENZ", "6BASE.ENZ", "5BASE.ENZ"};
const std::string kEnter = "\r";
const std::string kEscape = "\x1b";
const std::string kF1 = std::string("\0;", 2);

const std::string kMainScreenText = TeletypeScreenText("main", "source.enz");
const std::string kInfoScreenText = TeletypeScreenText("info");

class TeletypeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(kFixtures / "conversion" / "source.enz", directory_ / "source.enz");
  }
  ProcessResult Run(std::vector<std::string> arguments, std::string_view keys) {
    arguments.insert(arguments.begin(), kBinary);
    return RunProcess(arguments, directory_.path(), keys);
  }
  std::string Expected(const char* name) const { return ReadFile(kFixtures / "conversion" / name); }
  bool Exists(const char* name) const { return fs::exists(directory_ / name); }

  TempDirectory directory_;
};

TEST_F(TeletypeRun, AnyKeyConvertsTheCatalogueIntoFourExactSubfiles) {
  const ProcessResult result = Run({"source.enz"}, kEnter);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, kMainScreenText + "\n");
  for (const char* name : kSubfiles) {
    EXPECT_EQ(ReadFile(directory_ / name), Expected(name)) << name;
  }
  EXPECT_EQ(ReadFile(directory_ / "source.enz"), Expected("source.enz")) << "source untouched";
}

TEST_F(TeletypeRun, RunningAgainReplacesTheSubfiles) {
  for (const char* name : kSubfiles) WriteFile(directory_ / name, std::string(100000, 'x'));
  ASSERT_EQ(Run({"source.enz", "ignored-second-argument"}, "q").exitStatus, 0);
  ASSERT_EQ(Run({"source.enz"}, kEnter).exitStatus, 0);
  for (const char* name : kSubfiles) EXPECT_EQ(ReadFile(directory_ / name), Expected(name)) << name;
}

TEST_F(TeletypeRun, EscapeOrTheEndOfInputCancelsWithoutWritingAnything) {
  for (const std::string& keys : {kEscape, std::string(), kF1 + "x" + kEscape + kEscape}) {
    const ProcessResult result = Run({"source.enz"}, keys);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.out.starts_with(kMainScreenText));
    for (const char* name : kSubfiles) EXPECT_FALSE(Exists(name)) << name;
  }
}

TEST_F(TeletypeRun, F1ShowsTheInformationScreenUntilEscape) {
  const ProcessResult result = Run({"source.enz"}, kF1 + "a" + kF1 + kEscape + kEnter);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, kMainScreenText + "\n" + kInfoScreenText + "\n" + kMainScreenText + "\n");
  EXPECT_EQ(ReadFile(directory_ / "ALL.ENZ"), Expected("ALL.ENZ"));
}

TEST_F(TeletypeRun, WithoutASourceItAsksForOne) {
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {""}, {"   "}}) {
    const ProcessResult result = Run(arguments, kEnter);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "Please enter the source enzyme file as a parameter.\n");
  }
}

TEST_F(TeletypeRun, AMissingOrUnreadableSourceIsNamed) {
  fs::create_directory(directory_ / "folder.enz");
  struct Case {
    std::string path, message;
  };
  for (const Case& c : {Case{"nope.enz", "The file nope.enz does not exist.\n"},
                        Case{"folder.enz", "The file folder.enz does not exist.\n"},
                        Case{"a\x1b]0;x\x07"
                             "b",
                             "The file a^[]0;x^Gb does not exist.\n"}}) {
    const ProcessResult result = Run({c.path}, kEnter);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, c.message);
  }
  for (const char* name : kSubfiles) EXPECT_FALSE(Exists(name)) << name;
}

TEST_F(TeletypeRun, ADirectoryInTheWayOfASubfileIsARunFailure) {
  fs::create_directory(directory_ / "ALL.ENZ");
  const ProcessResult result = Run({"source.enz"}, kEnter);
  EXPECT_EQ(result.exitStatus, 21);
  EXPECT_EQ(result.out, kMainScreenText + "\nRuntime error 021 at 0002:0010.\r\n");
  EXPECT_FALSE(Exists("ALLSYMM.ENZ"));
}

TEST_F(TeletypeRun, AFullDiskIsRunFailure101AndLeavesLaterSubfilesUntouched) {
  fs::create_symlink("/dev/full", directory_ / "6BASE.ENZ");
  const ProcessResult result = Run({"source.enz"}, kEnter);
  EXPECT_EQ(result.exitStatus, 101);
  EXPECT_TRUE(result.out.ends_with("\nRuntime error 101 at 0002:0020.\r\n"));
  EXPECT_EQ(ReadFile(directory_ / "ALL.ENZ"), Expected("ALL.ENZ"));
  EXPECT_EQ(ReadFile(directory_ / "ALLSYMM.ENZ"), Expected("ALLSYMM.ENZ"));
  EXPECT_FALSE(Exists("5BASE.ENZ"));
}

TEST_F(TeletypeRun, MoreThan300EnzymesAreRefusedAndOldSubfilesKept) {
  std::string big;
  for (int k = 0; k < 301; ++k)
    big += testing::Numbered("Enzyme", k) + std::string(16, ' ') + "GAATTC\r\n";
  WriteFile(directory_ / "big.enz", big);
  for (const char* name : kSubfiles) WriteFile(directory_ / name, std::string("old ") + name);
  const ProcessResult result = Run({"big.enz"}, kEnter);
  EXPECT_EQ(result.exitStatus, 201);
  EXPECT_TRUE(result.out.ends_with(
      "run     \nThe file big.enz holds more than 300 enzymes; no subfiles were made.\n"));
  for (const char* name : kSubfiles) {
    EXPECT_EQ(ReadFile(directory_ / name), std::string("old ") + name);
  }
}

TEST_F(TeletypeRun, CtrlCWhileWaitingForAKeyEndsWithStatus255) {
  RunningProcess process({kBinary, "source.enz"}, directory_.path());
  ASSERT_TRUE(process.WaitForOutput("- run     ", std::chrono::seconds(10)));
  process.SendSignal(SIGINT);
  const ProcessResult result = process.Finish();
  EXPECT_EQ(result.exitStatus, 255);
  EXPECT_EQ(result.out, kMainScreenText + "^C\n");
  for (const char* name : kSubfiles) EXPECT_FALSE(Exists(name)) << name;
}

// Ctrl-C while the screen text waits for room in a pipe nobody reads: the break ends the program
// at once, not when the pipe drains.
TEST_F(TeletypeRun, CtrlCWhileWritingIntoAFullPipeEndsAtOnce) {
  // 64 KiB fill the pipe to standard output, which the test does not read yet.
  RunningProcess process(
      {"/bin/sh", "-c", "head -c 65536 /dev/zero; exec \"$0\" source.enz", kBinary},
      directory_.path());
  const std::filesystem::path proc = "/proc/" + std::to_string(process.pid());
  const auto inSystemCall = [&](long wanted) {
    std::ifstream syscall(proc / "syscall");
    long number = -1;
    return syscall >> number && number == wanted;
  };
  ASSERT_TRUE(WaitFor(
      [&] {
        return fs::read_symlink(proc / "exe") == fs::path(kBinary) && inSystemCall(SYS_write);
      },
      std::chrono::seconds(10)));
  process.SendSignal(SIGINT);
  const auto ended = [&] {
    std::ifstream stat(proc / "stat");
    std::string pid, name, state;
    return stat >> pid >> name >> state && state == "Z";
  };
  EXPECT_TRUE(WaitFor(ended, std::chrono::seconds(2))) << "still waiting for the pipe to drain";
  const ProcessResult result = process.Finish();
  EXPECT_EQ(result.exitStatus, 255);
  for (const char* name : kSubfiles) EXPECT_FALSE(Exists(name)) << name;
}

// A signal ignored at start stays ignored (nohup, trap ''); any other that ends the program
// still ends it, by that signal.
TEST_F(TeletypeRun, SignalsIgnoredAtStartStayIgnored) {
  RunningProcess ignoring({"/bin/sh", "-c", "trap '' HUP USR1; exec \"$0\" source.enz", kBinary},
                          directory_.path());
  ASSERT_TRUE(ignoring.WaitForOutput("- run     ", std::chrono::seconds(10)));
  ignoring.SendSignal(SIGHUP);
  ignoring.SendSignal(SIGUSR1);
  ignoring.Write(kEnter);
  const ProcessResult converted = ignoring.Finish();
  EXPECT_EQ(converted.exitStatus, 0) << converted.out;
  EXPECT_EQ(ReadFile(directory_ / "ALL.ENZ"), Expected("ALL.ENZ"));

  RunningProcess ending({kBinary, "source.enz"}, directory_.path());
  ASSERT_TRUE(ending.WaitForOutput("- run     ", std::chrono::seconds(10)));
  ending.SendSignal(SIGUSR1);
  EXPECT_EQ(ending.Finish().signal, SIGUSR1);
}

// Ctrl-C while the catalogue is opened or read: a blocked call is interrupted, nothing is written.
TEST_F(TeletypeRun, CtrlCStopsASourceThatBlocksOrNeverEnds) {
  ASSERT_EQ(::mkfifo((directory_ / "fifo.enz").c_str(), 0600), 0);
  struct Source {
    const char* name;
    const char* path;
    bool holdWriter;  // a writer that keeps the FIFO open and writes nothing
  };
  for (const Source& source : {Source{"FIFO without a writer", "fifo.enz", false},
                               Source{"FIFO with a silent writer", "fifo.enz", true},
                               Source{"a source that never ends", "/dev/zero", false}}) {
    SCOPED_TRACE(source.name);
    const int writer =
        source.holdWriter ? ::open((directory_ / "fifo.enz").c_str(), O_RDWR | O_CLOEXEC) : -1;
    RunningProcess process({kBinary, source.path}, directory_.path());
    process.Write(kEnter);
    ASSERT_TRUE(process.WaitForOutput("- run     ", std::chrono::seconds(10)));
    // Now inside the open or the reads of the source.
    ASSERT_TRUE(WaitFor([&] { return OpensOrHolds(process.pid(), directory_ / source.path); },
                        std::chrono::seconds(10)));
    process.SendSignal(SIGINT);
    const ProcessResult result = process.Finish(std::chrono::seconds(1));
    if (writer >= 0) ::close(writer);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 255);
    EXPECT_TRUE(result.out.ends_with("- run     ^C\n")) << result.out;
    for (const char* name : kSubfiles) EXPECT_FALSE(Exists(name)) << name;
  }
}

// The existence check opens nothing, so a FIFO's writer is read once, by the conversion.
TEST_F(TeletypeRun, AFifoWithAWriterIsConvertedWhole) {
  ASSERT_EQ(::mkfifo((directory_ / "fifo.enz").c_str(), 0600), 0);
  for (int run = 0; run < 5; ++run) {
    const ProcessResult result =
        RunProcess({"/bin/sh", "-c", "cat source.enz >fifo.enz & exec \"$0\" fifo.enz", kBinary},
                   directory_.path(), kEnter);
    ASSERT_FALSE(result.timedOut) << "run " << run;
    EXPECT_EQ(result.exitStatus, 0) << result.out;
    EXPECT_EQ(ReadFile(directory_ / "ALL.ENZ"), Expected("ALL.ENZ")) << "run " << run;
  }
}

// A source that is there but cannot be opened is a run failure with its own error number, not a
// missing file: here no descriptor is left for it.
TEST_F(TeletypeRun, AnOpenThatFailsForASourceThatIsThereIsARunFailure) {
  if (kSanitizedBuild) GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own";
  const ProcessResult result =
      RunProcess({"/bin/sh", "-c", "ulimit -n 5 && exec \"$0\" source.enz", kBinary},
                 directory_.path(), kEnter);
  EXPECT_EQ(result.exitStatus, 24) << result.out;
  EXPECT_TRUE(result.out.ends_with("Runtime error 024 at 0001:0010.\r\n")) << result.out;
}

TEST_F(TeletypeRun, ClosedStandardDescriptorsReadAsEndOfInputAndSwallowText) {
  // No standard input: the end of input is ESC, so nothing is converted.
  ProcessResult result =
      RunProcess({"/bin/sh", "-c", "exec \"$0\" source.enz <&-", kBinary}, directory_.path(), {});
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_TRUE(result.out.starts_with(kMainScreenText)) << result.out;
  for (const char* name : kSubfiles) EXPECT_FALSE(Exists(name)) << name;

  // No standard output: the screen text goes nowhere and the conversion still runs.
  result = RunProcess({"/bin/sh", "-c", "exec \"$0\" source.enz >&-", kBinary}, directory_.path(),
                      kEnter);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(ReadFile(directory_ / "5BASE.ENZ"), Expected("5BASE.ENZ"));
}

TEST_F(TeletypeRun, HelpAndVersionUnlessAFileOfThatNameExists) {
  for (const char* option : {"--help", "-h"}) {
    const ProcessResult result = Run({option}, {});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.out.starts_with("Usage: enzsplit CATALOGUE\n")) << result.out;
    EXPECT_TRUE(result.out.ends_with("use enzcat.\nSee enzsplit(1) and enzcat(1).\n"))
        << result.out;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  }
  const ProcessResult version = Run({"--version"}, {});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_TRUE(std::regex_match(version.out, std::regex("enzsplit [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.out;

  fs::copy_file(directory_ / "source.enz", directory_ / "--help");
  const ProcessResult converted = Run({"--help"}, kEnter);
  EXPECT_EQ(converted.exitStatus, 0);
  EXPECT_TRUE(converted.out.starts_with("  The restriction enzymes in file --help are"));
  EXPECT_EQ(ReadFile(directory_ / "ALL.ENZ"), Expected("ALL.ENZ"));
}

// A copy of a subfile's old text that a killed run left beside it (its first line says so)
// never stops a run: standard error, not the terminal here, says where it is; the subfile is
// written, and the copy left for the user.
TEST_F(TeletypeRun, ACopyAKilledRunLeftIsToldOnStandardErrorAndTheRunGoesOn) {
  WriteFile(directory_ / "ALL.ENZ", "old\r\n");
  fs::create_hard_link(directory_ / "ALL.ENZ", directory_ / "twin.enz");
  struct stat status {};
  ASSERT_EQ(::stat((directory_ / "ALL.ENZ").c_str(), &status), 0);
  const std::string kept = "enz-kept." + std::to_string(status.st_ino);
  const std::string copy = "enz-kept: the old text of ALL.ENZ (inode " +
                           std::to_string(status.st_ino) +
                           "), before a run wrote it in place; it follows\nolder\r\n";
  WriteFile(directory_ / kept, copy);
  const ProcessResult result = Run({"source.enz"}, kEnter);
  EXPECT_EQ(result.exitStatus, 0) << result.out;
  EXPECT_EQ(ReadFile(directory_ / "ALL.ENZ"), Expected("ALL.ENZ"));
  EXPECT_EQ(ReadFile(directory_ / "twin.enz"), Expected("ALL.ENZ"));
  EXPECT_EQ(ReadFile(directory_ / kept), copy);
  EXPECT_EQ(result.err,
            "enzsplit: ALL.ENZ: an earlier run was stopped while writing it in place; "
            "the old text it had is in ./" +
                kept + ", after that file's first line (tail -n +2 ./" + kept +
                " puts it back); this run keeps a copy of its own\n");
}

// A file-size limit is EFBIG whether it falls on a write's boundary or inside one (a short
// write, then EFBIG), and the old subfile stays whole, also where it is written in place (a
// subfile with another hard link, which may be the user's catalogue).
TEST_F(TeletypeRun, AFileSizeLimitIsAWriteFailureThatKeepsTheOldSubfile) {
  // 40 enzymes: ALL.ENZ is larger than a 512-byte block, so a limit of one block falls inside
  // a write.
  std::string source;
  for (int k = 0; k < 40; ++k) source += EnzymeLine(Numbered("Enzyme", k), "GAATTC") + "\r\n";
  WriteFile(directory_ / "big.enz", source);
  for (const char* blocks : {"0", "1"}) {
    for (const bool linked : {false, true}) {
      for (const char* name : {"ALL.ENZ", "ALLSYMM.ENZ", "twin.enz"}) fs::remove(directory_ / name);
      WriteFile(directory_ / "ALL.ENZ", "old\r\n");
      if (linked) fs::create_hard_link(directory_ / "ALL.ENZ", directory_ / "twin.enz");
      const ProcessResult result =
          RunProcess({"/bin/sh", "-c",
                      std::string("ulimit -f ") + blocks + " && exec \"$0\" big.enz", kBinary},
                     directory_.path(), kEnter);
      EXPECT_EQ(result.exitStatus, EFBIG) << blocks << linked;
      EXPECT_TRUE(result.out.ends_with("Runtime error 027 at 0002:0020.\r\n"))
          << blocks << linked << result.out;
      EXPECT_EQ(ReadFile(directory_ / "ALL.ENZ"), "old\r\n") << blocks << linked;
      EXPECT_FALSE(Exists("ALLSYMM.ENZ"));
      EXPECT_EQ(std::distance(fs::directory_iterator(directory_.path()), fs::directory_iterator{}),
                linked ? 4 : 3)
          << "no temporary file or copy left";
    }
  }
}

// Both programs tell the same failure the same way, with the same status: a full device, a
// standard output closed at start (the text would be lost), and a reader that has gone (no
// death by SIGPIPE).
TEST_F(TeletypeRun, HelpOrVersionThatCannotBeWrittenIsAnErrorInBothPrograms) {
  struct Output {
    const char* before;  // what the shell does before the program runs
    const char* redirection;
    const char* told;  // after "NAME: "
  } outputs[] = {
      {"", ">/dev/full", "standard output: No space left on device\n"},
      {"", ">&-", "standard output is closed\n"},
      // The reader has ended before anything is written: the text meets a closed pipe. The
      // reader says through a FIFO that it has closed its end, and only then the program runs.
      {"read closed <closed; ", "| { exec 0<&-; echo >closed; }", ""},
  };
  for (const auto& [binary, name] :
       {std::pair{kBinary, "enzsplit"}, std::pair{kEnzcatBinary, "enzcat"}}) {
    for (const char* option : {"--help", "--version"}) {
      for (const Output& output : outputs) {
        SCOPED_TRACE(std::string(name) + " " + option + " " + output.redirection);
        const ProcessResult result =
            RunProcess({"/bin/sh", "-c",
                        std::string("rm -f closed; mkfifo closed; { ") + output.before +
                            "\"$0\" \"$1\"; echo $? >status; } " + output.redirection,
                        binary, option},
                       directory_.path());
        EXPECT_EQ(ReadFile(directory_ / "status"), "2\n");
        EXPECT_EQ(result.err,
                  std::string(*output.told ? name : "") + (*output.told ? ": " : "") + output.told);
        EXPECT_EQ(result.out, "");
      }
    }
  }
}

TEST_F(TeletypeRun, ConvertsALinuxTextCatalogue) {
  std::string linux = ReadFile(directory_ / "source.enz");
  std::erase(linux, '\r');
  WriteFile(directory_ / "lf.enz", linux);
  ASSERT_EQ(Run({"lf.enz"}, kEnter).exitStatus, 0);
  for (const char* name : kSubfiles) {
    EXPECT_EQ(ReadFile(directory_ / name), Expected(name))
        << name << " still ends lines with CR LF";
  }
}

TEST_F(TeletypeRun, ConvertsTheSampleCatalogue) {
  const ProcessResult result = Run({(kExamples / "enzymes.enz").string()}, kEnter);
  ASSERT_EQ(result.exitStatus, 0);
  const std::string all = ReadFile(directory_ / "ALL.ENZ");
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 121);
  EXPECT_NE(all.find("EcoR1                   G/AATTC\r\nEcoR2                   /CCRGG\r\nEcoR5"),
            std::string::npos);
  const std::string five = ReadFile(directory_ / "5BASE.ENZ");
  EXPECT_NE(five.find("Hinc2                   GTQ/PAC\r\n"), std::string::npos);
  EXPECT_EQ(ReadFile(directory_ / "6BASE.ENZ").find("Hinc2"), std::string::npos);
}

}  // namespace
}  // namespace enzsplit::testing
