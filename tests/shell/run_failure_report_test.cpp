/*
 * Pins the text of the runtime error message and the number mapping behind it. A failure carries
 * an error number and the operation that failed; ReportedErrorNumber may replace the number, and
 * FormatRunFailure prints the result next to a location fixed by the operation.
 */
#include "shell/run_failure_report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>

namespace enzsplit {
namespace {

TEST(FormatRunFailure, ThreeDigitErrorNumberAndHexLocationEndedByCrLf) {
  EXPECT_EQ(FormatRunFailure({21, FileOperation::CreateSubfile}).view(),
            "Runtime error 021 at 0002:0010.\r\n");
  EXPECT_EQ(FormatRunFailure({101, FileOperation::WriteSubfile}).view(),
            "Runtime error 101 at 0002:0020.\r\n");
  EXPECT_EQ(FormatRunFailure({2, FileOperation::OpenSource}).view(),
            "Runtime error 002 at 0001:0010.\r\n");
}

struct NumberCase {
  FileFailure failure;
  int reported;
};

// A full disk or quota becomes 101 at a write and also at a close, since a file system may report
// lack of space as late as that. When a subfile is created or its attributes are copied, ENOSPC
// keeps its own number.
TEST(ReportedErrorNumber, AFullDiskWhileStoringIs101AndEverythingElseKeepsItsErrno) {
  const NumberCase cases[] = {
      {{ENOSPC, FileOperation::WriteSubfile}, 101},
      {{EDQUOT, FileOperation::WriteSubfile}, 101},
      {{ENOSPC, FileOperation::CloseSubfile}, 101},
      {{EDQUOT, FileOperation::CloseSubfile}, 101},
      {{101, FileOperation::WriteSubfile}, 101},
      {{ENOSPC, FileOperation::CreateSubfile}, ENOSPC},  // no inode left: its own number
      {{EIO, FileOperation::CloseSubfile}, EIO},
      {{EPERM, FileOperation::CreateSubfile}, EPERM},
      {{ENOSPC, FileOperation::KeepSubfileCopy}, 101},           // a write of the copy kept aside
      {{ENOSPC, FileOperation::CopySubfileAttributes}, ENOSPC},  // no room for an attribute
      {{EXDEV, FileOperation::RenameSubfile}, EXDEV},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(ReportedErrorNumber(c.failure), c.reported)
        << c.failure.errorNumber << " at " << static_cast<int>(c.failure.operation);
  }
  // The message uses the mapped number too, while the location still names the close.
  EXPECT_EQ(FormatRunFailure({ENOSPC, FileOperation::CloseSubfile}).view(),
            "Runtime error 101 at 0002:0030.\r\n");
}

TEST(FormatRunFailure, EveryOperationHasItsOwnLocation) {
  // This list is kept by hand, so a new operation is checked here only once it has a line of its
  // own.
  const std::pair<FileOperation, const char*> cases[] = {
      {FileOperation::OpenSource, "0001:0010"},
      {FileOperation::ReadSource, "0001:0020"},
      {FileOperation::CloseSource, "0001:0030"},
      {FileOperation::CreateSubfile, "0002:0010"},
      {FileOperation::WriteSubfile, "0002:0020"},
      {FileOperation::CloseSubfile, "0002:0030"},
      {FileOperation::CopySubfileAttributes, "0002:0040"},
      {FileOperation::RenameSubfile, "0002:0050"},
      {FileOperation::KeepSubfileCopy, "0002:0060"},
  };
  for (const auto& [operation, location] : cases) {
    // 5 is not a number that gets mapped, so it prints as 005 throughout and just the location
    // differs.
    EXPECT_EQ(FormatRunFailure({5, operation}).view(),
              std::string("Runtime error 005 at ") + location + ".\r\n");
  }
}

}  // namespace
}  // namespace enzsplit
