#include "shell/run_failure_report.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace enzsplit {
namespace {

struct FailureLocation {
  std::uint16_t segment;
  std::uint16_t offset;
};

// Each operation has its own location in the report, so the report tells which one failed:
// segment 1 is the catalogue reader, segment 2 the subfile writer.
constexpr FailureLocation LocationOf(FileOperation operation) {
  switch (operation) {
    case FileOperation::OpenSource:
      return {0x0001, 0x0010};
    case FileOperation::ReadSource:
      return {0x0001, 0x0020};
    case FileOperation::CloseSource:
      return {0x0001, 0x0030};
    case FileOperation::CreateSubfile:
      return {0x0002, 0x0010};
    case FileOperation::WriteSubfile:
      return {0x0002, 0x0020};
    case FileOperation::CloseSubfile:
      return {0x0002, 0x0030};
    case FileOperation::CopySubfileAttributes:
      return {0x0002, 0x0040};
    case FileOperation::RenameSubfile:
      return {0x0002, 0x0050};
    case FileOperation::KeepSubfileCopy:
      return {0x0002, 0x0060};
  }
  return {0xFFFF, 0xFFFF};
}

}  // namespace

int ReportedErrorNumber(const FileFailure& failure) {
  // A full disk (or quota) is the same fault whether a write stored part of its bytes, refused
  // them all, or the close found no room for what the system had held back. A create that finds
  // no room (no inode left) keeps its own number.
  const bool storing = failure.operation == FileOperation::WriteSubfile ||
                       failure.operation == FileOperation::CloseSubfile ||
                       failure.operation == FileOperation::KeepSubfileCopy;
  if (storing && (failure.errorNumber == ENOSPC || failure.errorNumber == EDQUOT)) {
    return kShortWriteError;
  }
  return failure.errorNumber;
}

BoundedText<40> FormatRunFailure(const FileFailure& failure) {
  const FailureLocation location = LocationOf(failure.operation);
  char text[41];
  const int length = std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.\r\n",
                                   ReportedErrorNumber(failure), location.segment, location.offset);
  return BoundedText<40>(std::string_view(text, length > 0 ? static_cast<std::size_t>(length) : 0));
}

int WriteRunFailure(const FileFailure& failure, FileSystem& files) {
  const BoundedText<40> report = FormatRunFailure(failure);
  files.SetCleaningUp(true);  // the report is written even after a break
  [[maybe_unused]] auto written = files.Write(STDOUT_FILENO, report.view());
  return ReportedErrorNumber(failure);
}

}  // namespace enzsplit
