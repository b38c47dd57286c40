#pragma once

#include <cstdint>

namespace enzsplit {

// Every file operation whose failure ends a run.
enum class FileOperation : std::uint8_t {
  OpenSource,
  ReadSource,
  CloseSource,
  CreateSubfile,
  WriteSubfile,
  CloseSubfile,
  CopySubfileAttributes,  // the replaced subfile's owner, mode, ACL and attributes
  RenameSubfile,          // the new subfile put in the old one's place
  KeepSubfileCopy,        // the old contents of a subfile written in place kept
};

// Error number of a write that stored fewer bytes than it was given (a full disk).
inline constexpr int kShortWriteError = 101;

// A failed file operation: the operating system's error number (or 101) and which operation.
struct FileFailure {
  int errorNumber;
  FileOperation operation;

  friend bool operator==(const FileFailure&, const FileFailure&) = default;
};

}  // namespace enzsplit
