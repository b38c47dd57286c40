#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/file_system.h"

namespace enzsplit {

// Files held in memory, for tests and the fuzzer: the calls and results of the POSIX file
// system (descriptors, short reads at the end, errno) without touching a disk.
class MemoryFileSystem final : public FileSystem {
 public:
  void SetFile(const std::string& name, std::string contents) {
    files_[name] = std::move(contents);
  }
  // The file's contents, or null when there is none.
  const std::string* File(const std::string& name) const;
  // Descriptors still open, to check that nothing was left open.
  int OpenCount() const;
  // A read hands out at most this many bytes, as a pipe or a slow device may (0: no limit).
  void SetReadLimit(std::size_t bytes) { readLimit_ = bytes; }

  int OpenForReading(const char* path) override;
  int CreateForWriting(const char* path) override;
  long Read(int fd, char* buffer, std::size_t size) override;
  long Write(int fd, std::string_view bytes) override;
  int Close(int fd) override;

 private:
  struct OpenFile {
    std::string name;
    std::size_t position = 0;
    bool writing = false;
    bool open = false;
  };
  OpenFile* Lookup(int fd);
  int Add(OpenFile file);

  std::map<std::string, std::string, std::less<>> files_;
  std::vector<OpenFile> open_;
  std::size_t readLimit_ = 0;
};

}  // namespace enzsplit
