// The built program given awkward paths and files: each gives a clear message or a conversion by
// the reading rules, in bounded memory, never a crash or a hang.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "tests/e2e/e2e_paths.h"
#include "tests/support/process_runner.h"
#include "tests/support/temp_directory.h"

namespace enzsplit::testing {
namespace {

namespace fs = std::filesystem;

// 8 MiB, far below the 100 MB inputs, so a program that held a whole file in memory would go over
// it.
constexpr long kMemoryLimitKiB = 8 * 1024;

void ExpectLittleMemory(const ProcessResult& result) {
  if (!kSanitizedBuild) {
    EXPECT_LT(result.peakMemoryKiB, kMemoryLimitKiB);
  }
}

class BadInput : public ::testing::Test {
 protected:
  // An empty `in` means the test's own directory. Subfile looks only there, so a test that runs
  // elsewhere must read its results by full path.
  ProcessResult Run(const std::string& path, const fs::path& in = {}) {
    return RunProcess({kBinary, path}, in.empty() ? directory_.path() : in, "\r");
  }
  std::string Subfile(const char* name) { return ReadFile(directory_ / name); }

  TempDirectory directory_;
};

TEST_F(BadInput, AVeryLongPathIsNamedWhole) {
  // Longer than the 4096 bytes Linux allows for a path, so the open fails because of the length,
  // yet the report is still that the file does not exist.
  const std::string path(5000, 'p');
  const ProcessResult result = Run(path);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, "The file " + path + " does not exist.\n");
}

TEST_F(BadInput, ControlsInAPathAreShownVisiblyInEveryLocale) {
  // One valid character, three ASCII controls, a stray 0x9b and a C1 control encoded as UTF-8.
  // Only the valid character is shown differently in the two locales.
  const std::string path = "caf\xc3\xa9\x01\x1b[2J\x7f\x9b\xc2\x9d.enz";
  struct LocaleCase {
    const char* setting;
    std::string shown;
  };
  for (const LocaleCase& c :
       {LocaleCase{"LC_ALL=C.UTF-8", "caf\xc3\xa9^A^[[2J^?\\x9b\\xc2\\x9d.enz"},
        LocaleCase{"LC_ALL=C", "caf\\xc3\\xa9^A^[[2J^?\\x9b\\xc2\\x9d.enz"}}) {
    const ProcessResult result = RunProcess({kBinary, path}, directory_.path(), "\r", {c.setting});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "The file " + c.shown + " does not exist.\n") << c.setting;
  }
}

TEST_F(BadInput, AnExistingPathWithControlBytesIsConverted) {
  const std::string path =
      "odd\x1b"
      "name.enz";
  // The file exists under the raw bytes, so the escaped form may appear in messages but must not
  // be used to open it.
  fs::copy_file(kFixtures / "conversion" / "source.enz", directory_ / path);
  const ProcessResult result = Run(path);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_TRUE(result.out.starts_with(
      "  The restriction enzymes in file odd^[name.enz are converted to:\n"));
  EXPECT_EQ(Subfile("ALL.ENZ"), ReadFile(kFixtures / "conversion" / "ALL.ENZ"));
}

TEST_F(BadInput, DevNullIsAnEmptyCatalogue) {
  // The four subfiles must be created empty, not left out.
  EXPECT_EQ(Run("/dev/null").exitStatus, 0);
  for (const char* name : {"ALL.ENZ", "ALLSYMM.ENZ", "6BASE.ENZ", "5BASE.ENZ"}) {
    EXPECT_TRUE(fs::exists(directory_ / name)) << name;
    EXPECT_EQ(Subfile(name), "") << name;
  }
}

TEST_F(BadInput, ARelativePathThroughTheParentDirectoryWritesHere) {
  fs::copy_file(kFixtures / "conversion" / "source.enz", directory_ / "source.enz");
  fs::create_directory(directory_ / "work");
  // The path leaves the working directory and comes back through it, so the subfiles must go where
  // the program runs, not beside the source.
  const ProcessResult result = Run("../work/../source.enz", directory_ / "work");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(ReadFile(directory_ / "work" / "ALL.ENZ"),
            ReadFile(kFixtures / "conversion" / "ALL.ENZ"));
  EXPECT_FALSE(fs::exists(directory_ / "ALL.ENZ"));
}

TEST_F(BadInput, ASourceNamedLikeASubfileIsReadWholeThenReplaced) {
  // Both names are also outputs: had the program begun writing before it finished reading, the
  // source would be lost and the subfiles would differ. The second round finds the first round's
  // subfiles in place, hence overwrite_existing.
  for (const char* name : {"ALL.ENZ", "5BASE.ENZ"}) {
    fs::copy_file(kFixtures / "conversion" / "source.enz", directory_ / name,
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(Run(name).exitStatus, 0);
    for (const char* subfile : {"ALL.ENZ", "ALLSYMM.ENZ", "6BASE.ENZ", "5BASE.ENZ"}) {
      EXPECT_EQ(Subfile(subfile), ReadFile(kFixtures / "conversion" / subfile)) << subfile;
    }
  }
}

TEST_F(BadInput, AHundredMegabytesWithoutALineEndIsOneEntryReadInLittleMemory) {
  { std::ofstream file(directory_ / "zeros.enz"); }
  // Growing the file this way leaves a hole where the file system supports it, so the zeros need
  // hardly any disk space.
  fs::resize_file(directory_ / "zeros.enz", 100'000'000);  // NUL bytes, no line end
  const ProcessResult result = Run("zeros.enz");
  EXPECT_EQ(result.exitStatus, 0);
  // An entry keeps at most 80 characters, and the rest of its line is dropped.
  EXPECT_EQ(Subfile("ALL.ENZ"), std::string(80, '\0') + "\r\n");
  EXPECT_EQ(Subfile("ALLSYMM.ENZ"), std::string(80, '\0') + "\r\n") << "NUL is its own complement";
  EXPECT_EQ(Subfile("5BASE.ENZ"), "");
  ExpectLittleMemory(result);
}

TEST_F(BadInput, AHundredMegabytesOfLinesIsRefusedQuickly) {
  {
    // The inner block closes the stream, so everything is on disk before the program starts.
    std::ofstream file(directory_ / "huge.enz", std::ios::binary);
    const std::string line = "Enzyme                  GAATTC\r\n";
    // At 32 bytes a line this makes 3,125,000 entries, against a limit of 300.
    for (int k = 0; k < 100'000'000 / static_cast<int>(line.size()); ++k) file << line;
  }
  const ProcessResult result = Run("huge.enz");
  EXPECT_EQ(result.exitStatus, 201);
  EXPECT_TRUE(result.out.ends_with(
      "\nThe file huge.enz holds more than 300 enzymes; no subfiles were made.\n"));
  EXPECT_FALSE(fs::exists(directory_ / "ALL.ENZ"));
  ExpectLittleMemory(result);
}

TEST_F(BadInput, ATenMegabyteLineIsCutAndTheNextLineRead) {
  WriteFile(directory_ / "long.enz", "Long" + std::string(20, ' ') + std::string(10'000'000, 'G') +
                                         "\r\nHinc2                   GTQ/PAC\r\n");
  const ProcessResult result = Run("long.enz");
  EXPECT_EQ(result.exitStatus, 0);
  // 4 + 20 + 56 makes the 80 characters that are kept.
  const std::string longLine = "Long" + std::string(20, ' ') + std::string(56, 'G');
  // Hinc2 is second in the source but first here, so the order of the source is not kept.
  EXPECT_EQ(Subfile("ALL.ENZ"), "Hinc2                   GTQ/PAC\r\n" + longLine + "\r\n");
  EXPECT_EQ(Subfile("6BASE.ENZ"), longLine + "\r\n");
  ExpectLittleMemory(result);
}

TEST_F(BadInput, ABinaryFileIsConvertedOrRefusedButNeverCrashes) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(12345);
  for (int size : {1000, 20'000, 1'000'000}) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    WriteFile(directory_ / "binary.enz", bytes);
    const ProcessResult result = Run("binary.enz");
    EXPECT_EQ(result.signal, 0) << size;
    EXPECT_TRUE(result.exitStatus == 0 || result.exitStatus == 1) << size;
    // ALL.ENZ may be left over from a smaller size, so it is judged only when this run reports
    // success.
    if (result.exitStatus == 0) {
      const std::string all = Subfile("ALL.ENZ");
      EXPECT_TRUE(all.empty() || all.ends_with("\r\n")) << size;
    }
  }
}

}  // namespace
}  // namespace enzsplit::testing
