#include "catalogue/subfile_writer.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "catalogue/site_analysis.h"

namespace enzsplit {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool AnyEntry(const EntrySite&) {
  return true;
}
bool PalindromicEntry(const EntrySite& site) {
  return IsPalindromicSite(site);
}
bool SixBaseEntry(const EntrySite& site) {
  return EffectiveLength(site) >= 6.0;
}
bool FiveBaseEntry(const EntrySite& site) {
  return EffectiveLength(site) >= 5.0;
}

// Collects lines in a fixed buffer and hands them to the file in large writes. A failure drops
// what is still buffered: the subfile being written stays incomplete.
class SubfileOutput {
 public:
  SubfileOutput(FileSystem& files, int fd) : files_(files), fd_(fd) {}

  std::optional<FileFailure> WriteLine(std::string_view line) {
    if (used_ + line.size() + kLineEnd.size() > buffer_.size()) {
      if (auto failure = Flush()) return failure;
    }
    std::memcpy(buffer_.data() + used_, line.data(), line.size());
    used_ += line.size();
    std::memcpy(buffer_.data() + used_, kLineEnd.data(), kLineEnd.size());
    used_ += kLineEnd.size();
    return std::nullopt;
  }

  std::optional<FileFailure> Flush() {
    if (used_ == 0) return std::nullopt;
    const long written = files_.Write(fd_, {buffer_.data(), used_});
    if (written < 0) return FileFailure{errno, FileOperation::WriteSubfile};
    if (static_cast<std::size_t>(written) < used_) {
      return FileFailure{kShortWriteError, FileOperation::WriteSubfile};
    }
    used_ = 0;
    return std::nullopt;
  }

 private:
  FileSystem& files_;
  int fd_;
  std::array<char, 8192> buffer_;  // only bytes up to used_ are written
  std::size_t used_ = 0;
};

}  // namespace

const SubfileDefinition kSubfiles[4] = {
    {"ALL.ENZ", AnyEntry},
    {"ALLSYMM.ENZ", PalindromicEntry},
    {"6BASE.ENZ", SixBaseEntry},
    {"5BASE.ENZ", FiveBaseEntry},
};

std::optional<FileFailure> WriteSubfile(const char* name, SubfileRule rule,
                                        const EnzymeCatalogue& catalogue, FileSystem& files) {
  OwnedDescriptor fd(files, files.CreateForWriting(name));
  if (fd.get() < 0) return FileFailure{errno, FileOperation::CreateSubfile};

  SubfileOutput output(files, fd.get());
  for (int k = 0; k < catalogue.count; ++k) {
    if (!rule(catalogue.sites[k])) continue;
    if (auto failure = output.WriteLine(catalogue.lines[k].view())) return failure;
  }
  if (auto failure = output.Flush()) return failure;
  if (files.Close(fd.Release()) != 0) return FileFailure{errno, FileOperation::CloseSubfile};
  return std::nullopt;
}

std::optional<FileFailure> WriteSubfiles(const EnzymeCatalogue& catalogue, FileSystem& files) {
  for (const SubfileDefinition& subfile : kSubfiles) {
    if (auto failure = WriteSubfile(subfile.name, subfile.rule, catalogue, files)) return failure;
  }
  return std::nullopt;
}

}  // namespace enzsplit
