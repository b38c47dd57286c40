#include "shell/run_failure_report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>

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
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(ReportedErrorNumber(c.failure), c.reported)
        << c.failure.errorNumber << " at " << static_cast<int>(c.failure.operation);
  }
  EXPECT_EQ(FormatRunFailure({ENOSPC, FileOperation::CloseSubfile}).view(),
            "Runtime error 101 at 0002:0030.\r\n");
}

TEST(FormatRunFailure, EveryOperationHasItsOwnLocation) {
  std::set<std::string> locations;
  for (auto operation :
       {FileOperation::OpenSource, FileOperation::ReadSource, FileOperation::CloseSource,
        FileOperation::CreateSubfile, FileOperation::WriteSubfile, FileOperation::CloseSubfile}) {
    const std::string report(FormatRunFailure({5, operation}).view());
    locations.insert(report.substr(21, 9));
  }
  EXPECT_EQ(locations.size(), 6u);
}

}  // namespace
}  // namespace enzsplit
