#include "files/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

namespace enzsplit {

unsigned EnsureStandardDescriptors() {
  unsigned closed = 0;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1) continue;
    closed |= 1u << fd;
    // open() takes the lowest free number, which is this one while the ones below are open.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
  return closed;
}

}  // namespace enzsplit
