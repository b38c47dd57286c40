#pragma once

#include <cstdint>

namespace enzsplit {

// Every file operation whose failure ends a run. Each has its own location in the run-failure
// report, so the report tells which operation failed.
enum class FileOperation : std::uint8_t {
  OpenSource,
  ReadSource,
  CloseSource,
  CreateSubfile,
  WriteSubfile,
  CloseSubfile,
};

struct FailureLocation {
  std::uint16_t segment;
  std::uint16_t offset;
};

// The one table of report locations: segment 1 is the catalogue reader, segment 2 the writer.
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
  }
  return {0xFFFF, 0xFFFF};
}

// Error number of a write that stored fewer bytes than it was given (a full disk).
inline constexpr int kShortWriteError = 101;

// A failed file operation: the operating system's error number (or 101) and which operation.
struct FileFailure {
  int errorNumber;
  FileOperation operation;

  friend bool operator==(const FileFailure&, const FileFailure&) = default;
};

}  // namespace enzsplit
