/*
 * Tries the existence check on the real file system, with paths that can be opened as a source and
 * paths that cannot, and counts descriptors to see that none stays open.
 */
#include "shell/source_file_exists.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/temp_directory.h"

namespace enzsplit {
namespace {

using testing::TempDirectory;
using testing::WriteFile;

std::size_t OpenDescriptors() {
  // Listing the directory takes a descriptor of its own, which is counted too; both counts include
  // it, so comparing them still works.
  return static_cast<std::size_t>(std::distance(
      std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{}));
}

TEST(SourceFileExists, TrueForReadableFilesOnly) {
  TempDirectory directory;
  WriteFile(directory / "enzymes.enz", "EcoR1\r\n");
  ASSERT_EQ(::mkfifo((directory / "fifo").c_str(), 0600), 0);
  const std::size_t before = OpenDescriptors();
  PosixFileSystem files;

  EXPECT_TRUE(SourceFileExists(SourcePath((directory / "enzymes.enz").c_str()), files));
  EXPECT_TRUE(SourceFileExists(SourcePath("/dev/null"), files));
  // No writer has the fifo open, so a plain blocking open for reading would hang the test here.
  EXPECT_TRUE(SourceFileExists(SourcePath((directory / "fifo").c_str()), files))
      << "and does not block";
  EXPECT_FALSE(SourceFileExists(SourcePath((directory / "missing.enz").c_str()), files));
  EXPECT_FALSE(SourceFileExists(SourcePath(directory.path().c_str()), files)) << "a directory";
  // enzymes.enz is a regular file, so no path can lead on below it.
  EXPECT_FALSE(SourceFileExists(SourcePath((directory / "enzymes.enz/x").c_str()), files));
  EXPECT_FALSE(SourceFileExists(SourcePath(std::string(5000, 'p').c_str()), files));

  EXPECT_EQ(OpenDescriptors(), before) << "the check leaves nothing open";
}

}  // namespace
}  // namespace enzsplit
