#include "enzcat/output_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "enzcat/temporary_file_guard.h"
#include "enzcat/text_file.h"

namespace enzsplit::enzcat {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a chain of links

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// `path` with every symbolic link at its end followed, even to a file that does not exist yet
// (as open with O_CREAT would follow it). 0, or an errno.
int FollowLinks(std::string path, std::string& target) {
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      target = path;
      return 0;
    }
    std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 4096), '\0');
    const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length < 0) return errno;
    link.resize(static_cast<std::size_t>(length));
    path = link.starts_with('/') ? link : DirectoryOf(path) + "/" + link;
  }
  return ELOOP;
}

}  // namespace

OutputTarget::~OutputTarget() {
  Abandon();
}

int OutputTarget::Prepare(const std::string& path, const std::vector<std::string>& inputs,
                          std::string& problem) {
  problem = path;
  target_ = path;
  struct stat out;
  if (::stat(path.c_str(), &out) != 0) {
    if (errno != ENOENT) return errno;
    existed_ = false;
  } else {
    existed_ = true;
    if (S_ISDIR(out.st_mode)) return EISDIR;
    for (const std::string& input : inputs) {
      struct stat in;
      if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
        problem = path + " is " + input + " itself: refusing to write over an input";
        return kOutIsAnInput;
      }
    }
    mode_ = out.st_mode & 07777;
    owner_ = out.st_uid;
    group_ = out.st_gid;
  }
  replacing_ = !existed_ || S_ISREG(out.st_mode);
  if (!replacing_) return 0;  // a device, FIFO or terminal: written into at the end
  // A link (even one to a file not made yet) is followed: the file it leads to is replaced.
  if (int error = FollowLinks(path, target_)) return error;

  if (!existed_) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode_ = 0666 & ~mask;
  }
  temporary_ = target_ + ".XXXXXX";
  fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    temporary_.clear();
    problem = "cannot make a temporary file beside " + path;
    return error;
  }
  RemoveOnSignal(temporary_.c_str());
  return 0;
}

int OutputTarget::Commit(std::string_view text, std::string& problem) {
  problem = target_;
  if (!replacing_) {
    int fd;
    do fd = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    int error = WriteAll(fd, text);
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
  }
  problem = temporary_;
  int error = 0;
  // Owner first: changing the owner may clear set-id bits that the mode then sets again.
  if (existed_ && ::geteuid() == 0 && ::fchown(fd_, owner_, group_) != 0) error = errno;
  if (error == 0 && ::fchmod(fd_, mode_) != 0) error = errno;
  if (error == 0) error = WriteAll(fd_, text);
  if (error == 0 && ::fsync(fd_) != 0) error = errno;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) {
    SignalsHeld held;
    if (::rename(temporary_.c_str(), target_.c_str()) == 0) {
      ForgetOnSignal();
      temporary_.clear();
      return 0;
    }
    error = errno;
    problem = target_;
  }
  Abandon();
  return error;
}

void OutputTarget::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (temporary_.empty()) return;
  SignalsHeld held;
  ::unlink(temporary_.c_str());
  ForgetOnSignal();
  temporary_.clear();
}

}  // namespace enzsplit::enzcat
