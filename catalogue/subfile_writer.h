#pragma once

#include <optional>

#include "catalogue/enzyme_catalogue.h"
#include "catalogue/file_failure.h"
#include "catalogue/file_system.h"

namespace enzsplit {

// Decides whether an entry with this site goes into a subfile.
using SubfileRule = bool (*)(const EntrySite& site);

struct SubfileDefinition {
  const char* name;
  SubfileRule rule;
};

// The four subfiles in the order they are written; ALL.ENZ first. The one place that says which
// entries each subfile holds: the writer and enzcat both read it.
extern const SubfileDefinition kSubfiles[4];

// Creates (or empties) `name` in the current directory and writes the line of every entry that
// `rule` selects, in catalogue order, each followed by CR LF. Returns the first failure, with
// the errno of the failed call (a write that stored less than it was given: 101).
std::optional<FileFailure> WriteSubfile(const char* name, SubfileRule rule,
                                        const EnzymeCatalogue& catalogue, FileSystem& files);

// Writes the four subfiles in order, one open at a time; stops at the first failure, leaving the
// subfiles not yet reached untouched.
std::optional<FileFailure> WriteSubfiles(const EnzymeCatalogue& catalogue, FileSystem& files);

}  // namespace enzsplit
