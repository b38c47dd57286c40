// Preloaded into the program under test to make one file operation fail, for root too.
//
//   ENZSPLIT_FAULT_PATH   file name (last path component) whose operations are affected
//   ENZSPLIT_FAULT_CALL   open | read | write | close | shortwrite | tmpfile | emptypathlink
//   ENZSPLIT_FAULT_ERRNO  the error number the failing call reports (not for shortwrite)
//   ENZSPLIT_FAULT_SKIP   how many matching calls succeed before one fails (default 0)
//
// open() of the named file is tracked, so read, write and close fail on its descriptor only.
// A short write stores half of what it was given and reports that count.
//
// tmpfile and emptypathlink stand for a system that lacks something, not for one failure: every
// open with O_TMPFILE (a file system without unnamed files), or every linkat with AT_EMPTY_PATH
// (a kernel that lets no opener name a file by its descriptor), fails with the errno, whatever
// the path.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

struct Fault {
  const char* path = nullptr;
  const char* call = nullptr;
  int error = EIO;
  long skip = 0;
  bool loaded = false;
};

Fault& CurrentFault() {
  static Fault fault;
  if (!fault.loaded) {
    fault.path = std::getenv("ENZSPLIT_FAULT_PATH");
    fault.call = std::getenv("ENZSPLIT_FAULT_CALL");
    if (const char* error = std::getenv("ENZSPLIT_FAULT_ERRNO")) fault.error = std::atoi(error);
    if (const char* skip = std::getenv("ENZSPLIT_FAULT_SKIP")) fault.skip = std::atol(skip);
    fault.loaded = true;
  }
  return fault;
}

constexpr int kTrackedLimit = 1024;
bool tracked[kTrackedLimit];

bool NamesFaultPath(const char* path) {
  const Fault& fault = CurrentFault();
  if (fault.path == nullptr || path == nullptr) return false;
  const char* slash = std::strrchr(path, '/');
  return std::strcmp(slash ? slash + 1 : path, fault.path) == 0;
}

bool IsTracked(int fd) {
  return fd >= 0 && fd < kTrackedLimit && tracked[fd];
}

// True when this matching call is the one to fail.
bool FailsNow(const char* call) {
  Fault& fault = CurrentFault();
  if (fault.call == nullptr || std::strcmp(fault.call, call) != 0) return false;
  if (fault.skip > 0) {
    --fault.skip;
    return false;
  }
  fault.call = "";  // one failure only
  return true;
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// True when every call of this kind is refused (tmpfile, emptypathlink).
bool Lacks(const char* call) {
  const Fault& fault = CurrentFault();
  return fault.call != nullptr && std::strcmp(fault.call, call) == 0;
}

int OpenWith(const char* path, int flags, mode_t mode) {
  static auto realOpen = Next<int (*)(const char*, int, ...)>("open");
  if ((flags & O_TMPFILE) == O_TMPFILE && Lacks("tmpfile")) {
    errno = CurrentFault().error;
    return -1;
  }
  if (NamesFaultPath(path) && FailsNow("open")) {
    errno = CurrentFault().error;
    return -1;
  }
  int fd = realOpen(path, flags, mode);
  if (fd >= 0 && fd < kTrackedLimit) tracked[fd] = NamesFaultPath(path);
  return fd;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list arguments;
    va_start(arguments, flags);
    mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
  }
  return OpenWith(path, flags, mode);
}

// The same function under its large-file name.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));

ssize_t read(int fd, void* buffer, size_t size) {
  static auto realRead = Next<ssize_t (*)(int, void*, size_t)>("read");
  if (IsTracked(fd) && FailsNow("read")) {
    errno = CurrentFault().error;
    return -1;
  }
  return realRead(fd, buffer, size);
}

ssize_t write(int fd, const void* buffer, size_t size) {
  static auto realWrite = Next<ssize_t (*)(int, const void*, size_t)>("write");
  if (IsTracked(fd)) {
    if (FailsNow("write")) {
      errno = CurrentFault().error;
      return -1;
    }
    if (size > 1 && FailsNow("shortwrite")) return realWrite(fd, buffer, size / 2);
  }
  return realWrite(fd, buffer, size);
}

int linkat(int fromDirectory, const char* from, int toDirectory, const char* to, int flags) {
  static auto realLinkat = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
  if ((flags & AT_EMPTY_PATH) != 0 && Lacks("emptypathlink")) {
    errno = CurrentFault().error;
    return -1;
  }
  return realLinkat(fromDirectory, from, toDirectory, to, flags);
}

int close(int fd) {
  static auto realClose = Next<int (*)(int)>("close");
  const bool failing = IsTracked(fd) && FailsNow("close");
  if (fd >= 0 && fd < kTrackedLimit) tracked[fd] = false;
  const int result = realClose(fd);
  if (failing) {
    errno = CurrentFault().error;
    return -1;
  }
  return result;
}

}  // extern "C"
