#pragma once

#include <optional>
#include <string_view>

#include "catalogue/enzyme_catalogue.h"
#include "files/file_failure.h"
#include "files/file_system.h"
#include "files/temporary_file_guard.h"

namespace enzsplit {

// What the user is to know of a subfile as it is written, though the run goes on.
class SubfileNotices {
 public:
  virtual ~SubfileNotices() = default;
  // A copy of its old text that a killed run left beside it: this run keeps a copy of its own
  // under another name, so where the earlier one is must be said.
  virtual void Tell(const char* subfile, std::string_view copy) = 0;
  // Its directory takes no new file: it is written in place with no copy of its old text
  // beside it, so a kill -9 while it is written would leave it torn. Said beforehand.
  virtual void TellInPlaceWithoutCopy(const char* subfile) = 0;
  // A temporary file that a killed run left beside it, which this run removed.
  virtual void TellRemoved(const char* subfile, std::string_view temporary) = 0;
};

// Decides whether an entry with this site goes into a subfile.
using SubfileRule = bool (*)(const EntrySite& site);

struct SubfileDefinition {
  const char* name;
  SubfileRule rule;
};

// Which entries each subfile holds: every one; a palindromic site; an effective length of 6 or
// more; of 5 or more.
bool AnyEntry(const EntrySite& site);
bool PalindromicEntry(const EntrySite& site);
bool SixBaseEntry(const EntrySite& site);
bool FiveBaseEntry(const EntrySite& site);

// The one place that says which entries each subfile holds: the writer and enzcat both read it.
inline constexpr SubfileDefinition kAllSubfile{"ALL.ENZ", AnyEntry};
inline constexpr SubfileDefinition kPalindromicSubfile{"ALLSYMM.ENZ", PalindromicEntry};
inline constexpr SubfileDefinition kSixBaseSubfile{"6BASE.ENZ", SixBaseEntry};
inline constexpr SubfileDefinition kFiveBaseSubfile{"5BASE.ENZ", FiveBaseEntry};
// The four in the order they are written; ALL.ENZ first.
inline constexpr SubfileDefinition kSubfiles[4] = {kAllSubfile, kPalindromicSubfile,
                                                   kSixBaseSubfile, kFiveBaseSubfile};

// Makes `name` in the current directory anew, with the line of every entry that `rule` selects,
// in catalogue order, each followed by CR LF. The new subfile replaces the old one whole
// (FileReplacement): on a failure the old one stays as it was, or none is made. Returns the
// first failure, with the errno of the failed call (a write that stored less than it was given:
// 101).
std::optional<FileFailure> WriteSubfile(const char* name, SubfileRule rule,
                                        const EnzymeCatalogue& catalogue, FileSystem& files,
                                        TemporaryFileWatch& watch,
                                        SubfileNotices* notice = nullptr);

// Writes the four subfiles in order, one at a time; stops at the first failure, leaving the
// subfiles written before it new and those not yet reached untouched.
std::optional<FileFailure> WriteSubfiles(const EnzymeCatalogue& catalogue, FileSystem& files,
                                         TemporaryFileWatch& watch,
                                         SubfileNotices* notice = nullptr);

}  // namespace enzsplit
