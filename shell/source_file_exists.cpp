#include "shell/source_file_exists.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace enzsplit {

bool SourceFileExists(SourcePath path) {
  // Non-blocking, so that a FIFO without a writer cannot hold the check up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat status {};
  const bool readable = ::fstat(fd, &status) == 0 && !S_ISDIR(status.st_mode);
  const bool closed = ::close(fd) == 0;
  return readable && closed;
}

}  // namespace enzsplit
