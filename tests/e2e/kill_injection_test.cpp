// kill -9 as each system call of a run returns (strace's signal injection), for enzsplit's
// subfiles and for enzcat import -o, by every way a temporary file is made and named, over a
// file replaced by a rename and over one written in place (a second hard link): every file is
// left old or new (in place, or torn with a copy of its old text kept beside it), and the next
// run removes any temporary file the killed one left, says so on standard error, and leaves
// none behind.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_paths.h"
#include "tests/support/process_runner.h"
#include "tests/support/temp_directory.h"

namespace enzsplit::testing {
namespace {

namespace fs = std::filesystem;

// How the temporary file is made, as the preloaded library makes the system lack something.
struct Way {
  const char* name;
  const char* lacking;  // ENZSPLIT_FAULT_CALL, or null: a system with everything
  const char* errorNumber;
  // What shows that way was taken: a call of the trace and its answer.
  const char* call;
  const char* answer;
};

constexpr Way kWays[] = {
    {"ByDescriptor", nullptr, nullptr, "\"\", AT_FDCWD, \".\", AT_EMPTY_PATH)", "= -1 EEXIST"},
    // A kernel that lets no opener name a file by its descriptor: named through /proc.
    {"ByProcName", "emptypathlink", "2", "access(\"/proc/self/fd\", X_OK)", "= 0"},
    // A file system without unnamed files: a marked name from the start.
    {"NamedFromTheStart", "tmpfile", "95", "O_RDWR|O_CREAT|O_EXCL", "= "},
};

// Whether a line of `trace` holds `call` with `answer` after it.
bool Answered(const std::string& trace, const Way& way) {
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find(way.call);
    if (at != std::string::npos && line.find(way.answer, at) != std::string::npos) return true;
  }
  return false;
}

struct KillCase {
  bool enzcat;  // else enzsplit
  Way way;
  bool linked;  // the first file has a second hard link, so it is written in place
};

// One run's files: which are written, their old and their new text, and how it is run.
struct Writing {
  std::vector<std::string> files;
  std::map<std::string, std::string> oldText, newText;
  std::vector<std::string> command;
  std::string input;
};

Writing Prepare(const KillCase& c, const fs::path& directory) {
  Writing run;
  if (c.enzcat) {
    const std::string withrefm = (kFixtures / "rebase" / "test.withrefm").string();
    run.command = {kEnzcatBinary, "import", "-o", "OUT", withrefm};
    run.files = {"OUT"};
    TempDirectory reference;
    EXPECT_EQ(
        RunProcess({kEnzcatBinary, "import", "-o", "OUT", withrefm}, reference.path()).exitStatus,
        0);
    run.newText["OUT"] = ReadFile(reference / "OUT");
  } else {
    fs::copy_file(kFixtures / "conversion" / "source.enz", directory / "source.enz");
    run.command = {kBinary, "source.enz"};
    run.input = "\r";
    run.files = {"ALL.ENZ", "ALLSYMM.ENZ", "6BASE.ENZ", "5BASE.ENZ"};
    for (const std::string& name : run.files) {
      run.newText[name] = ReadFile(kFixtures / "conversion" / name);
    }
  }
  for (const std::string& name : run.files) run.oldText[name] = "old " + name + "\r\n";
  return run;
}

void Reset(const Writing& run, const fs::path& directory, bool linked) {
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name != "source.enz") fs::remove(entry.path());
  }
  for (const std::string& name : run.files) WriteFile(directory / name, run.oldText.at(name));
  if (linked) fs::create_hard_link(directory / run.files[0], directory / "twin");
}

std::vector<std::string> Environment(const Way& way) {
  std::vector<std::string> environment = {"ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0"};
  if (way.lacking != nullptr) {
    environment.push_back(std::string("LD_PRELOAD=") + ENZSPLIT_FAULT_LIBRARY);
    environment.push_back(std::string("ENZSPLIT_FAULT_CALL=") + way.lacking);
    environment.push_back(std::string("ENZSPLIT_FAULT_ERRNO=") + way.errorNumber);
  }
  return environment;
}

// Calls after which a kill finds the files as after the call before (memory, signal
// dispositions, the last call): a sanitizer's own make hundreds.
bool TouchesNoFile(const std::string& call) {
  for (const char* none : {"mmap", "munmap", "mprotect", "mremap", "madvise", "brk", "rt_sigaction",
                           "sigaltstack", "exit_group"}) {
    if (call == none) return true;
  }
  return false;
}

// Each system call the run makes from its first look at a file it writes: its name, and which
// of the calls of that name it is (strace's when=).
std::vector<std::pair<std::string, int>> CallsOfTheWrite(const std::string& trace,
                                                         const std::string& firstFile) {
  std::vector<std::pair<std::string, int>> calls;
  std::map<std::string, int> seen;
  bool writing = false;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t open = line.find('(');
    if (open == std::string::npos || line.starts_with("+++") || line.starts_with("---")) continue;
    const std::string call = line.substr(0, open);
    const int when = ++seen[call];
    writing = writing || line.find('"' + firstFile + '"') != std::string::npos;
    if (writing && !TouchesNoFile(call)) calls.emplace_back(call, when);
  }
  return calls;
}

std::vector<std::string> Temporaries(const fs::path& directory) {
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("enz.")) left.push_back(name);
  }
  return left;
}

// The kept copy of the old text beside the file written in place, without its first line.
std::string KeptText(const fs::path& directory) {
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (!entry.path().filename().string().starts_with("enz-kept.")) continue;
    const std::string copy = ReadFile(entry.path());
    return copy.substr(copy.find('\n') + 1);
  }
  return "";
}

std::size_t Count(const std::string& text, const std::string& needle) {
  std::size_t count = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos;
       at = text.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

void CheckOldOrNew(const Writing& run, const fs::path& directory, bool linked) {
  for (const std::string& name : run.files) {
    const std::string left = ReadFile(directory / name);
    const bool whole = left == run.oldText.at(name) || left == run.newText.at(name);
    // Only kill -9 while a file is written in place can tear it, and then its old text is kept.
    const bool keptInstead =
        linked && name == run.files[0] && KeptText(directory) == run.oldText.at(name);
    EXPECT_TRUE(whole || keptInstead)
        << name << " is neither old nor new: " << left.size() << " bytes";
  }
  if (linked) {
    EXPECT_EQ(ReadFile(directory / "twin"), ReadFile(directory / run.files[0]));
  }
}

std::string CaseName(const KillCase& c) {
  return std::string(c.enzcat ? "Enzcat" : "Enzsplit") + c.way.name +
         (c.linked ? "InPlace" : "Renamed");
}

void PrintTo(const KillCase& c, std::ostream* out) {
  *out << CaseName(c);
}

class KillNineAtEachCall : public ::testing::TestWithParam<KillCase> {};

TEST_P(KillNineAtEachCall, LeavesOldOrNewAndTheNextRunRemovesAnyTemporaryFile) {
  const KillCase& c = GetParam();
  TempDirectory directory;
  const Writing run = Prepare(c, directory.path());
  const std::vector<std::string> environment = Environment(c.way);
  std::vector<std::string> traced = {"/usr/bin/strace", "-o", "trace"};
  traced.insert(traced.end(), run.command.begin(), run.command.end());
  Reset(run, directory.path(), c.linked);
  ASSERT_EQ(RunProcess(traced, directory.path(), run.input, environment).exitStatus, 0);
  const std::string trace = ReadFile(directory / "trace");
  ASSERT_TRUE(Answered(trace, c.way)) << trace;
  const auto calls = CallsOfTheWrite(trace, run.files[0]);
  ASSERT_GT(calls.size(), 10u);

  int leavingATemporary = 0, leavingACopy = 0;
  for (const auto& [call, when] : calls) {
    SCOPED_TRACE(call + " " + std::to_string(when));
    Reset(run, directory.path(), c.linked);
    std::vector<std::string> killed = {
        "/usr/bin/strace", "-o", "/dev/null", "-e",
        "inject=" + call + ":signal=KILL:when=" + std::to_string(when)};
    killed.insert(killed.end(), run.command.begin(), run.command.end());
    const ProcessResult result = RunProcess(killed, directory.path(), run.input, environment);
    ASSERT_TRUE(result.exitStatus == 0 || result.signal == SIGKILL) << result.exitStatus;
    CheckOldOrNew(run, directory.path(), c.linked);
    const std::size_t left = Temporaries(directory.path()).size();
    leavingATemporary += left > 0 ? 1 : 0;
    leavingACopy += KeptText(directory.path()).empty() ? 0 : 1;

    const ProcessResult next = RunProcess(run.command, directory.path(), run.input, environment);
    ASSERT_EQ(next.exitStatus, 0) << next.err;
    EXPECT_EQ(Count(next.err, ": removed ./enz."), left) << next.err;
    EXPECT_EQ(Temporaries(directory.path()), std::vector<std::string>{});
    for (const std::string& name : run.files) {
      EXPECT_EQ(ReadFile(directory / name), run.newText.at(name)) << name;
    }
  }
  // The moments that matter were met: a name made before a rename (none is, where the one file
  // is written in place from a file that never had a name), a copy kept while written in place.
  const bool namesATemporary =
      !c.enzcat || !c.linked || std::string_view(c.way.lacking ? c.way.lacking : "") == "tmpfile";
  EXPECT_EQ(leavingATemporary > 0, namesATemporary) << leavingATemporary;
  EXPECT_EQ(leavingACopy > 0, c.linked) << leavingACopy;
}

std::vector<KillCase> Cases() {
  std::vector<KillCase> cases;
  for (const bool enzcat : {false, true}) {
    for (const Way& way : kWays) {
      for (const bool linked : {false, true}) cases.push_back({enzcat, way, linked});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Runs, KillNineAtEachCall, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return CaseName(info.param); });

// The issue's own case: kill -9 as enzsplit is about to rename its second subfile into place.
TEST(KillNine, BeforeASubfilesRenameLeavesANameTheNextRunRemovesAndTells) {
  TempDirectory directory;
  fs::copy_file(kFixtures / "conversion" / "source.enz", directory / "source.enz");
  for (const char* name : {"ALL.ENZ", "ALLSYMM.ENZ", "6BASE.ENZ", "5BASE.ENZ"}) {
    WriteFile(directory / name, "old\r\n");
  }
  const ProcessResult killed =
      RunProcess({"/usr/bin/strace", "-o", "/dev/null", "-e",
                  "inject=rename:error=EINTR:signal=KILL:when=2", kBinary, "source.enz"},
                 directory.path(), "\r", {"ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_EQ(killed.signal, SIGKILL);
  const std::vector<std::string> left = Temporaries(directory.path());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(ReadFile(directory / "ALLSYMM.ENZ"), "old\r\n");

  const ProcessResult next = RunProcess({kBinary, "source.enz"}, directory.path(), "\r");
  EXPECT_EQ(next.exitStatus, 0);
  EXPECT_EQ(next.err, "enzsplit: ALLSYMM.ENZ: removed ./" + left[0] +
                          ", a temporary file a killed run left behind\n");
  EXPECT_EQ(Temporaries(directory.path()), std::vector<std::string>{});
  EXPECT_EQ(ReadFile(directory / "ALLSYMM.ENZ"),
            ReadFile(kFixtures / "conversion" / "ALLSYMM.ENZ"));
}

}  // namespace
}  // namespace enzsplit::testing
