// The source's file operations made to fail in the built program, through a preloaded library
// that fails one chosen call on one chosen file. The subfiles' steps fail in the unit tests of
// the writer, on the memory file system; a real full disk is tested below.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <filesystem>

#include "tests/e2e/e2e_paths.h"
#include "tests/support/catalogue_builder.h"
#include "tests/support/process_runner.h"
#include "tests/support/temp_directory.h"

namespace enzsplit::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSubfiles[] = {"ALL.ENZ", "ALLSYMM.ENZ", "6BASE.ENZ", "5BASE.ENZ"};

// What a subfile holds after the run.
enum class Left {
  Complete,    // exactly the expected subfile
  Incomplete,  // a proper beginning of it
  Old,         // the contents it had before the run: neither created nor changed
  Truncated,   // emptied: created, then nothing stored
};

struct FaultCase {
  const char* name;
  const char* path;
  const char* call;
  int error;
  int skip;
  std::string outputEnd;
  int status;
  std::array<Left, 4> subfiles;
};

class FaultInjection : public ::testing::TestWithParam<FaultCase> {};

std::string OldContents(const char* name) {
  return std::string("old ") + name + "\r\n";
}

TEST_P(FaultInjection, GivesTheReportAndLeavesTheFilesAsDescribed) {
  const FaultCase& c = GetParam();
  TempDirectory directory;
  const fs::path fixtures = kFixtures / "conversion";
  fs::copy_file(fixtures / "source.enz", directory / "source.enz");
  for (const char* name : kSubfiles) WriteFile(directory / name, OldContents(name));

  const ProcessResult result = RunProcess(
      {kBinary, "source.enz"}, directory.path(), "\r",
      {std::string("LD_PRELOAD=") + ENZSPLIT_FAULT_LIBRARY,
       std::string("ENZSPLIT_FAULT_PATH=") + c.path, std::string("ENZSPLIT_FAULT_CALL=") + c.call,
       "ENZSPLIT_FAULT_ERRNO=" + std::to_string(c.error),
       "ENZSPLIT_FAULT_SKIP=" + std::to_string(c.skip), "ASAN_OPTIONS=verify_asan_link_order=0"});

  EXPECT_EQ(result.exitStatus, c.status) << result.out;
  EXPECT_TRUE(result.out.ends_with(c.outputEnd)) << result.out;
  EXPECT_EQ(ReadFile(directory / "source.enz"), ReadFile(fixtures / "source.enz"));
  for (std::size_t k = 0; k < 4; ++k) {
    const char* name = kSubfiles[k];
    const std::string contents = ReadFile(directory / name);
    const std::string expected = ReadFile(fixtures / name);
    switch (c.subfiles[k]) {
      case Left::Complete:
        EXPECT_EQ(contents, expected) << name;
        break;
      case Left::Old:
        EXPECT_EQ(contents, OldContents(name)) << name;
        break;
      case Left::Truncated:
        EXPECT_EQ(contents, "") << name;
        break;
      case Left::Incomplete:
        EXPECT_LT(contents.size(), expected.size()) << name;
        EXPECT_TRUE(expected.starts_with(contents)) << name;
        break;
    }
  }
}

constexpr auto O = Left::Old;

INSTANTIATE_TEST_SUITE_P(
    Operations, FaultInjection,
    ::testing::Values(FaultCase{"OpenSource",
                                "source.enz",
                                "open",
                                EMFILE,
                                0,
                                "run     \nRuntime error 024 at 0001:0010.\r\n",
                                24,
                                {O, O, O, O}},
                      FaultCase{"ReadSource",
                                "source.enz",
                                "read",
                                EIO,
                                0,
                                "run     \nRuntime error 005 at 0001:0020.\r\n",
                                5,
                                {O, O, O, O}},
                      FaultCase{"CloseSource",
                                "source.enz",
                                "close",
                                EIO,
                                0,
                                "run     \nRuntime error 005 at 0001:0030.\r\n",
                                5,
                                {O, O, O, O}}),
    [](const auto& info) { return std::string(info.param.name); });

// Three descriptors are too few even to load the program's libraries; one beyond the standard
// three is enough for everything, as only one file is open at a time.
TEST(OpenFileLimit, OneSpareDescriptorIsEnoughToConvert) {
  if (kSanitizedBuild) GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own";
  TempDirectory directory;
  fs::copy_file(kFixtures / "conversion" / "source.enz", directory / "source.enz");
  const ProcessResult result = RunProcess(
      {"/bin/sh", "-c", "ulimit -n 4 && exec \"$0\" source.enz", kBinary}, directory.path(), "\r");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(ReadFile(directory / "5BASE.ENZ"), ReadFile(kFixtures / "conversion" / "5BASE.ENZ"));
}

// A small file system of its own (root only), nearly full: the last good subfile survives a
// conversion that does not fit, and no temporary file is left.
TEST(FullDisk, KeepsTheLastGoodSubfile) {
  TempDirectory directory;
  const fs::path disk = directory / "disk";
  fs::create_directory(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "mounting a tmpfs needs root";
  }
  struct Unmount {
    const fs::path& at;
    ~Unmount() { ::umount(at.c_str()); }
  } unmount{disk};

  const fs::path fixtures = kFixtures / "conversion";
  for (const char* name : kSubfiles) fs::copy_file(fixtures / name, disk / name);
  std::string big;
  for (int k = 0; k < 300; ++k) {
    big += testing::Numbered("Enzyme", 1000 + k) + std::string(14, ' ') + "GAATTC\r\n";
  }
  WriteFile(directory / "big.enz", big);
  struct statvfs room {};
  ASSERT_EQ(::statvfs(disk.c_str(), &room), 0);
  const std::size_t free = room.f_bavail * room.f_bsize;
  ASSERT_GT(free, big.size() / 2);
  WriteFile(disk / "filler", std::string(free - big.size() / 2, 'x'));

  const ProcessResult result = RunProcess({kBinary, (directory / "big.enz").string()}, disk, "\r");
  EXPECT_EQ(result.exitStatus, 101);
  EXPECT_TRUE(result.out.ends_with("Runtime error 101 at 0002:0020.\r\n")) << result.out;
  for (const char* name : kSubfiles) {
    EXPECT_EQ(ReadFile(disk / name), ReadFile(fixtures / name)) << name;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(disk), fs::directory_iterator{}), 5)
      << "the four subfiles and the filler";
}

}  // namespace
}  // namespace enzsplit::testing
