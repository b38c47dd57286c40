#include "catalogue/memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace enzsplit {
namespace {

// Descriptors start above the standard three, as the program's own would.
constexpr int kFirstDescriptor = 3;

}  // namespace

const std::string* MemoryFileSystem::File(const std::string& name) const {
  const auto found = files_.find(name);
  return found == files_.end() ? nullptr : &found->second;
}

int MemoryFileSystem::OpenCount() const {
  return static_cast<int>(
      std::count_if(open_.begin(), open_.end(), [](const OpenFile& file) { return file.open; }));
}

MemoryFileSystem::OpenFile* MemoryFileSystem::Lookup(int fd) {
  const int index = fd - kFirstDescriptor;
  if (index < 0 || index >= static_cast<int>(open_.size()) || !open_[index].open) return nullptr;
  return &open_[index];
}

int MemoryFileSystem::Add(OpenFile file) {
  file.open = true;
  for (std::size_t i = 0; i < open_.size(); ++i) {
    if (!open_[i].open) {
      open_[i] = std::move(file);
      return static_cast<int>(i) + kFirstDescriptor;
    }
  }
  open_.push_back(std::move(file));
  return static_cast<int>(open_.size()) - 1 + kFirstDescriptor;
}

int MemoryFileSystem::OpenForReading(const char* path) {
  if (files_.find(path) == files_.end()) {
    errno = ENOENT;
    return -1;
  }
  return Add({path, 0, false});
}

int MemoryFileSystem::CreateForWriting(const char* path) {
  files_[path].clear();
  return Add({path, 0, true});
}

long MemoryFileSystem::Read(int fd, char* buffer, std::size_t size) {
  OpenFile* file = Lookup(fd);
  if (file == nullptr || file->writing) {
    errno = EBADF;
    return -1;
  }
  const std::string& contents = files_[file->name];
  if (readLimit_ > 0) size = std::min(size, readLimit_);
  const std::size_t n = std::min(size, contents.size() - std::min(file->position, contents.size()));
  std::memcpy(buffer, contents.data() + file->position, n);
  file->position += n;
  return static_cast<long>(n);
}

long MemoryFileSystem::Write(int fd, std::string_view bytes) {
  OpenFile* file = Lookup(fd);
  if (file == nullptr || !file->writing) {
    errno = EBADF;
    return -1;
  }
  files_[file->name].append(bytes);
  return static_cast<long>(bytes.size());
}

int MemoryFileSystem::Close(int fd) {
  OpenFile* file = Lookup(fd);
  if (file == nullptr) {
    errno = EBADF;
    return -1;
  }
  file->open = false;
  return 0;
}

}  // namespace enzsplit
