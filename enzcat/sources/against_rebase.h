#pragma once

#include <map>
#include <string>
#include <vector>

#include "enzcat/sources/catalogue_sources.h"
#include "enzcat/sources/line_findings.h"
#include "enzcat/sources/name_lookup.h"
#include "rebase/withrefm_file.h"

namespace enzsplit::enzcat {

// What comparing catalogues with a withrefm file found, per catalogue and line: findings (a
// name REBASE lacks, a site or a cut that differs, a site REBASE has that this format cannot
// hold) and notes (REBASE lists the enzyme under another spelling).
struct RebaseComparison {
  struct PerFile {
    std::map<long, std::vector<Finding>> findings;
    std::map<long, std::vector<Finding>> notes;
    long agree = 0, differ = 0, missing = 0, unwritable = 0;
    long notCompared = 0;  // entries past kEntriesCompared
  };
  std::vector<PerFile> files;  // in the order of the catalogues given
  WithrefmPass pass;           // how the withrefm file was read
};

// How a catalogue entry (its name and site columns as written) compares with the REBASE record
// its name found: a finding's column and text when they differ, a note's when REBASE spells the
// name otherwise, no text when they agree.
struct EntryVerdict {
  enum class Kind { Agree, Missing, Unwritable, Differ } kind = Kind::Agree;
  std::size_t column = 0;
  std::string text;
};
EntryVerdict CompareEntry(std::string_view name, std::string_view written, const NameMatch& match,
                          const std::string& withrefm);

// How many entries, of all the catalogues together, are compared: a catalogue holds 300, and
// the bound keeps a file of any size from costing time and memory without end.
inline constexpr std::size_t kEntriesCompared = 10000;

// Reads the catalogues' names, then the withrefm file once, looking each name up as import
// looks up a listed name, and compares each entry with the line import would write for it. A
// catalogue that cannot be read has nothing compared (the check reports it).
RebaseComparison CompareWithRebase(FileSystem& files, const CatalogueSources& catalogues,
                                   const std::string& withrefm);

}  // namespace enzsplit::enzcat
