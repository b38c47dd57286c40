#include "catalogue/subfile_writer.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "catalogue/site_analysis.h"
#include "files/file_replacement.h"

namespace enzsplit {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Collects lines in a fixed buffer and hands them to the file in large writes.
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
    if (const int error = WriteAll(files_, fd_, {buffer_.data(), used_})) {
      return FileFailure{error, FileOperation::WriteSubfile};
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

// Which operation of the run a failed step of the replacement was.
FileFailure SubfileFailure(const ReplaceFailure& failure) {
  switch (failure.step) {
    case ReplaceStep::Examine:
    case ReplaceStep::Create:
      return {failure.errorNumber, FileOperation::CreateSubfile};
    case ReplaceStep::KeepCopy:
      return {failure.errorNumber, FileOperation::KeepSubfileCopy};
    case ReplaceStep::Attributes:
      return {failure.errorNumber, FileOperation::CopySubfileAttributes};
    case ReplaceStep::Sync:
    case ReplaceStep::Close:
      return {failure.errorNumber, FileOperation::CloseSubfile};
    case ReplaceStep::Rename:
      return {failure.errorNumber, FileOperation::RenameSubfile};
    case ReplaceStep::Overwrite:
      return {failure.errorNumber, FileOperation::WriteSubfile};
  }
  return {failure.errorNumber, FileOperation::CreateSubfile};
}

}  // namespace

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

std::optional<FileFailure> WriteSubfile(const char* name, SubfileRule rule,
                                        const EnzymeCatalogue& catalogue, FileSystem& files,
                                        TemporaryFileWatch& watch, SubfileNotices* notice) {
  // Subfiles are made again from the catalogue at any time, so they are not synced; a directory
  // the user may not add files to still has its subfiles written, in place.
  FileReplacement subfile(files, watch, {.sync = false, .inPlaceWhenNoTemporary = true});
  const auto begun = subfile.Begin(name);
  if (notice != nullptr) {
    for (const PathBuffer& removed : subfile.removedTemporaries()) {
      notice->TellRemoved(name, removed.view());
    }
  }
  if (begun) return SubfileFailure(*begun);
  if (notice != nullptr && subfile.way() == FileReplacement::Way::InPlace) {
    notice->TellInPlaceWithoutCopy(name);
  }

  SubfileOutput output(files, subfile.fd());
  for (int k = 0; k < catalogue.count; ++k) {
    if (!rule(catalogue.sites[k])) continue;
    if (auto failure = output.WriteLine(catalogue.lines[k].view())) return failure;
  }
  if (auto failure = output.Flush()) return failure;
  const auto failure = subfile.Commit();
  if (notice != nullptr && !subfile.earlierCopy().empty()) {
    notice->Tell(name, subfile.earlierCopy().view());
  }
  if (failure) return SubfileFailure(*failure);
  return std::nullopt;
}

std::optional<FileFailure> WriteSubfiles(const EnzymeCatalogue& catalogue, FileSystem& files,
                                         TemporaryFileWatch& watch, SubfileNotices* notice) {
  for (const SubfileDefinition& subfile : kSubfiles) {
    if (auto failure = WriteSubfile(subfile.name, subfile.rule, catalogue, files, watch, notice)) {
      return failure;
    }
  }
  return std::nullopt;
}

}  // namespace enzsplit
