#include "enzcat/sources/catalogue_sources.h"

#include <array>
#include <cerrno>

#include "enzcat/sources/catalogue_file.h"
#include "text/text_input.h"

namespace enzsplit::enzcat {
namespace {

bool ReadsOnce(FileKind kind) {
  return kind == FileKind::Fifo || kind == FileKind::Socket || kind == FileKind::CharacterDevice;
}

// Reads all of `path` into `bytes`, up to one byte past the bound. 0, or the errno.
int ReadBounded(FileSystem& files, const std::string& path, std::string& bytes) {
  OwnedDescriptor fd(files, OpenInput(files, path));
  if (fd.get() < 0) return errno;
  std::array<char, 65536> buffer;
  while (bytes.size() <= kHeldCatalogueBytes) {
    const long n = files.Read(fd.get(), buffer.data(), buffer.size());
    if (n < 0) return errno;
    if (n == 0) break;
    bytes.append(buffer.data(), static_cast<std::size_t>(n));
  }
  return files.Close(fd.Release()) == 0 ? 0 : errno;
}

}  // namespace

bool CatalogueSources::HoldOnceOnlyCatalogues() {
  for (std::size_t index = 0; index < paths_.size(); ++index) {
    const std::string& path = paths_[index];
    // Standard input is held whatever it is: a file there shares its offset with the shell, so
    // the second pass would start where the first one ended.
    FileStatus status;
    // A path that cannot be looked at is left to the passes, which report it.
    if (path != "-" && (files_.Status(path.c_str(), status) != 0 || !ReadsOnce(status.kind))) {
      continue;
    }
    std::string bytes;
    if (const int error = ReadBounded(files_, path, bytes)) {
      problem_ = {error, path};
      return false;
    }
    if (bytes.size() > kHeldCatalogueBytes) {
      problem_ = {0, path};
      return false;
    }
    held_[index] = std::move(bytes);
  }
  return true;
}

InputFailure CatalogueSources::Read(
    std::size_t index, const std::function<void(const LineReader&, std::string_view)>& visit,
    CtrlZStop& ctrlZ) const {
  if (!held_[index]) return ReadCatalogue(files_, paths_[index], visit, ctrlZ);
  return ReadHeldTextLines(
      files_, *held_[index],
      [&](const LineReader& lines, std::string_view line) {
        visit(lines, line);
        return true;
      },
      &ctrlZ);
}

}  // namespace enzsplit::enzcat
