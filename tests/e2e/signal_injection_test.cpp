// SIGTERM delivered as a chosen system call of a write in place returns (strace's fault
// injection), for enzcat and enzsplit: the file and its hard link are left old or new, whole,
// and neither a kept copy nor a temporary file stays behind.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "tests/e2e/e2e_paths.h"
#include "tests/support/process_runner.h"
#include "tests/support/temp_directory.h"

namespace enzsplit::testing {
namespace {

namespace fs = std::filesystem;

struct SignalCase {
  const char* program;  // "enzcat" or "enzsplit"
  const char* call;
  int when;          // the signal comes as the call returns for the when-th time
  bool newIsLonger;  // the new text is longer than the old one (else shorter)
};

class SignalInjection : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalInjection, LeavesTheFileAndItsLinkOldOrNewAndNoCopy) {
  const SignalCase& c = GetParam();
  TempDirectory directory;
  const fs::path withrefm = kFixtures / "rebase" / "test.withrefm";
  std::string file, oldText, newText;
  std::vector<std::string> run;
  if (std::string_view(c.program) == "enzcat") {
    file = "OUT";
    WriteFile(directory / "few.txt", "EcoRI\nPstI\n");
    ASSERT_EQ(
        RunProcess({kEnzcatBinary, "import", "-o", "all.enz", withrefm.string()}, directory.path())
            .exitStatus,
        0);
    ASSERT_EQ(RunProcess({kEnzcatBinary, "import", "--names", "few.txt", "-o", "few.enz",
                          withrefm.string()},
                         directory.path())
                  .exitStatus,
              0);
    oldText = ReadFile(directory / (c.newIsLonger ? "few.enz" : "all.enz"));
    newText = ReadFile(directory / (c.newIsLonger ? "all.enz" : "few.enz"));
    run = {kEnzcatBinary, "import", "-o", file, withrefm.string()};
    if (!c.newIsLonger)
      run = {kEnzcatBinary, "import", "--names", "few.txt", "-o", file, withrefm.string()};
    fs::remove(directory / "all.enz");
    fs::remove(directory / "few.enz");
  } else {
    file = "ALL.ENZ";
    fs::copy_file(kFixtures / "conversion" / "source.enz", directory / "source.enz");
    const ProcessResult converted = RunProcess({kBinary, "source.enz"}, directory.path(), "\r");
    ASSERT_EQ(converted.exitStatus, 0);
    newText = ReadFile(directory / "ALL.ENZ");
    oldText = c.newIsLonger ? std::string("old\r\n") : newText + newText + "old\r\n";
    run = {kBinary, "source.enz"};
  }
  WriteFile(directory / file, oldText);
  fs::create_hard_link(directory / file, directory / "link");
  run.insert(run.begin(),
             {"/usr/bin/strace", "-o", "/dev/null", "-e",
              std::string("inject=") + c.call + ":signal=SIGTERM:when=" + std::to_string(c.when)});
  // LeakSanitizer's check at the end traces the process itself, which it cannot under strace.
  const ProcessResult result =
      RunProcess(run, directory.path(), "\r", {"ASAN_OPTIONS=detect_leaks=0"});
  // Ended by the signal (strace dies of it as its program did), or done before it came.
  EXPECT_TRUE(result.exitStatus == 0 || result.signal == SIGTERM)
      << result.exitStatus << " " << result.signal;
  const std::string left = ReadFile(directory / file);
  EXPECT_TRUE(left == oldText || left == newText)
      << "neither old nor new (" << left.size() << " bytes; old " << oldText.size() << ", new "
      << newText.size() << ")";
  EXPECT_EQ(ReadFile(directory / "link"), left);
  for (const auto& entry : fs::directory_iterator(directory.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_FALSE(name.starts_with("enz-kept.") || name.starts_with("enz.")) << "left: " << name;
  }
}

std::vector<SignalCase> Cases() {
  std::vector<SignalCase> cases;
  for (const char* program : {"enzcat", "enzsplit"}) {
    for (const char* call : {"openat", "read", "write", "fsync", "ftruncate", "flock", "lseek",
                             "unlink", "rename", "close"}) {
      for (int when : {1, 2, 3}) {
        for (bool longer : {false, true}) cases.push_back({program, call, when, longer});
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Calls, SignalInjection, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                           return std::string(info.param.program) + "_" + info.param.call + "_" +
                                  std::to_string(info.param.when) +
                                  (info.param.newIsLonger ? "_Longer" : "_Shorter");
                         });

// kill -9 as a call of a replacement by rename returns: OUT is old or new, and no temporary
// file stays, as it has no name until it is complete and about to be renamed.
TEST(KillNine, LeavesNoTemporaryFileBehind) {
  const fs::path withrefm = kFixtures / "rebase" / "test.withrefm";
  for (const char* call : {"write", "fsync", "close"}) {
    for (int when : {1, 2, 3}) {
      SCOPED_TRACE(std::string(call) + " " + std::to_string(when));
      TempDirectory directory;
      WriteFile(directory / "OUT", "old\r\n");
      const ProcessResult result = RunProcess(
          {"/usr/bin/strace", "-o", "/dev/null", "-e",
           std::string("inject=") + call + ":signal=SIGKILL:when=" + std::to_string(when),
           kEnzcatBinary, "import", "-o", "OUT", withrefm.string()},
          directory.path(), "", {"ASAN_OPTIONS=detect_leaks=0"});
      const std::string left = ReadFile(directory / "OUT");
      EXPECT_TRUE(left == "old\r\n" || left.find("EcoRI") != std::string::npos) << left;
      for (const auto& entry : fs::directory_iterator(directory.path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("enz."))
            << "left: " << entry.path().filename();
      }
    }
  }
}

// A subfile's temporary file is named once it is complete, by the way the system allows: by its
// descriptor; by its name under /proc where the system refuses that (the first linkat fails, as
// on an older kernel for an ordinary user); with a name from the start where /proc is missing
// too. Every way writes the same subfiles, over an old one and as new ones, and leaves no
// temporary file.
struct NamingCase {
  const char* way;
  std::vector<std::string> injections;
  const char* seenInTrace;
};

class TemporaryNaming : public ::testing::TestWithParam<NamingCase> {};

TEST_P(TemporaryNaming, WritesTheSameSubfilesAndLeavesNoTemporaryFile) {
  const NamingCase& c = GetParam();
  TempDirectory directory;
  const fs::path fixtures = kFixtures / "conversion";
  fs::copy_file(fixtures / "source.enz", directory / "source.enz");
  WriteFile(directory / "ALL.ENZ", "old\r\n");
  std::vector<std::string> run = {"/usr/bin/strace", "-o", "trace", "-e", "trace=all"};
  for (const std::string& injection : c.injections) {
    run.push_back("-e");
    run.push_back(injection);
  }
  run.insert(run.end(), {kBinary, "source.enz"});
  const ProcessResult result =
      RunProcess(run, directory.path(), "\r", {"ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
  for (const char* name : {"ALL.ENZ", "ALLSYMM.ENZ", "6BASE.ENZ", "5BASE.ENZ"}) {
    EXPECT_EQ(ReadFile(directory / name), ReadFile(fixtures / name)) << name;
  }
  EXPECT_NE(ReadFile(directory / "trace").find(c.seenInTrace), std::string::npos);
  for (const auto& entry : fs::directory_iterator(directory.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("enz."))
        << "left: " << entry.path().filename();
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, TemporaryNaming,
                         ::testing::Values(NamingCase{"ByDescriptor", {}, "AT_EMPTY_PATH) = 0"},
                                           NamingCase{"ByProcName",
                                                      {"inject=linkat:error=ENOENT:when=1"},
                                                      "\"/proc/self/fd/"},
                                           NamingCase{"NamedFromTheStart",
                                                      {"inject=linkat:error=ENOENT:when=1",
                                                       "inject=access:error=ENOENT"},
                                                      "O_EXCL"}),
                         [](const auto& info) { return std::string(info.param.way); });

}  // namespace
}  // namespace enzsplit::testing
