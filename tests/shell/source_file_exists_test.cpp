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
  return static_cast<std::size_t>(std::distance(
      std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{}));
}

TEST(SourceFileExists, TrueForReadableFilesOnly) {
  TempDirectory directory;
  WriteFile(directory / "enzymes.enz", "EcoR1\r\n");
  ASSERT_EQ(::mkfifo((directory / "fifo").c_str(), 0600), 0);
  const std::size_t before = OpenDescriptors();

  EXPECT_TRUE(SourceFileExists(SourcePath((directory / "enzymes.enz").c_str())));
  EXPECT_TRUE(SourceFileExists(SourcePath("/dev/null")));
  EXPECT_TRUE(SourceFileExists(SourcePath((directory / "fifo").c_str()))) << "and does not block";
  EXPECT_FALSE(SourceFileExists(SourcePath((directory / "missing.enz").c_str())));
  EXPECT_FALSE(SourceFileExists(SourcePath(directory.path().c_str()))) << "a directory";
  EXPECT_FALSE(SourceFileExists(SourcePath((directory / "enzymes.enz/x").c_str())));
  EXPECT_FALSE(SourceFileExists(SourcePath(std::string(5000, 'p').c_str())));

  EXPECT_EQ(OpenDescriptors(), before) << "the check leaves nothing open";
}

}  // namespace
}  // namespace enzsplit
