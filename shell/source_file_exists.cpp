/*
 * Checks a source path by its status first, then by read access, stopping at the first failure.
 */
#include "shell/source_file_exists.h"

namespace enzsplit {

bool SourceFileExists(SourcePath path, FileSystem& files) {
  FileStatus status;
  if (files.Status(path.c_str(), status) != 0 || status.kind == FileKind::Directory) return false;
  return files.CheckAccess(path.c_str(), Access::Read) == 0;
}

}  // namespace enzsplit
