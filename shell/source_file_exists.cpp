#include "shell/source_file_exists.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace enzsplit {

bool SourceFileExists(SourcePath path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) return false;
  return ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0;
}

}  // namespace enzsplit
