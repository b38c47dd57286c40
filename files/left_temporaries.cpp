#include "files/left_temporaries.h"

#include <cerrno>
#include <string_view>

namespace enzsplit {
namespace {

// 61 letters: no "X", so that a marked name never reads as a template of random letters.
constexpr std::string_view kLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWYZ0123456789";
constexpr std::string_view kPrefix = "/enz.";

// Sixty-four bits that follow from the name and the attempt: FNV-1a, then a finalizer that
// spreads every input bit over the whole word.
unsigned long long Hashed(std::string_view name, int attempt) {
  constexpr unsigned long long kPrime = 1099511628211ull;
  unsigned long long hash = 14695981039346656037ull;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * kPrime;
  hash = (hash ^ static_cast<unsigned>(attempt)) * kPrime;
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  hash *= 0xc4ceb9fe1a85ec53ull;
  return hash ^ (hash >> 33);
}

// Whether the file named `path` is one a killed run left: IsLeftBeside, a single link, and no
// running run's lock on it. Removed here, with its lock held, so that no run can take it
// meanwhile: true when it was.
bool RemovedIfLeft(FileSystem& files, const char* path, unsigned fileOwner) {
  FileStatus named;
  if (!IsLeftBeside(files, path, fileOwner, named) || named.links != 1) return false;
  OwnedDescriptor left(files, files.OpenForReading(path));
  if (left.get() < 0 || files.TryLock(left.get()) != 0) return false;
  // Looked at again with the lock held: a running run may have renamed the file away (and so
  // let its lock go) while it was opened, and another run's file taken the name since.
  FileStatus opened;
  if (files.StatusOf(left.get(), opened) != 0 || files.LinkStatus(path, named) != 0 ||
      !named.SameFileAs(opened) || named.links != 1) {
    return false;
  }
  return files.Remove(path) == 0;
}

}  // namespace

bool MarkedTemporaryName(const PathBuffer& target, int attempt, PathBuffer& name) {
  const std::string_view path = target.view();
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  unsigned long long hash = Hashed(last, attempt);
  char letters[6];
  for (char& letter : letters) {
    letter = kLetters[hash % kLetters.size()];
    hash /= kLetters.size();
  }
  return name.Assign(target.Directory()) && name.Append(kPrefix) &&
         name.Append({letters, sizeof letters});
}

bool IsLeftBeside(FileSystem& files, const char* path, unsigned fileOwner, FileStatus& status) {
  if (files.LinkStatus(path, status) != 0 || status.kind != FileKind::Regular) return false;
  return status.owner == fileOwner || status.owner == files.UserId();
}

int RemoveLeftTemporaries(FileSystem& files, const PathBuffer& target, unsigned fileOwner,
                          std::span<PathBuffer, kMarkedTemporaryNames> removed) {
  const int savedErrno = errno;
  int count = 0;
  for (int attempt = 0; attempt < kMarkedTemporaryNames; ++attempt) {
    PathBuffer& name = removed[static_cast<std::size_t>(count)];
    if (!MarkedTemporaryName(target, attempt, name)) break;
    if (RemovedIfLeft(files, name.c_str(), fileOwner)) ++count;
  }
  errno = savedErrno;
  return count;
}

}  // namespace enzsplit
