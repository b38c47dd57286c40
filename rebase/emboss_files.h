#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "files/file_system.h"
#include "rebase/withrefm_reader.h"
#include "text/text_input.h"

namespace enzsplit {

// The files EMBOSS keeps beside its pattern file: the reference file, with each enzyme's supplier
// letters, and the supplier file, with the suppliers' names. embossre.ref and embossre.sup beside
// embossre.enz (any NAME.enz: NAME.ref, NAME.sup), emboss_r.NNN and emboss_s.NNN beside REBASE's
// emboss_e.NNN; none when a pattern file's name tells neither (a compressed one, standard input).
// A reference file named instead (`namedReference`, for a pattern file whose companions cannot be
// told or found by its name) is the reference file, and the supplier file its name tells beside
// it (saved.ref: saved.sup) is looked for first.
struct EmbossCompanions {
  std::string reference;               // "" when none can be told
  std::vector<std::string> suppliers;  // where the supplier file may be: the first there is read
};
EmbossCompanions CompanionsOf(std::string_view patternPath, std::string_view namedReference = {});

// Every file that reading the pattern file at `patternPath` may open beside it: its reference
// file and the places of its supplier file, as CompanionsOf tells them.
std::vector<std::string> CompanionPaths(std::string_view patternPath,
                                        std::string_view namedReference = {});

// How many enzymes' supplier letters are kept: as many as the records checked for repeats.
inline constexpr std::size_t kMaxReferenceEntries = 100000;

// What a reference file says: every enzyme it lists, and the supplier letters of those someone
// sells. `mismatch` is its first entry that is not in the reference file's layout, or that
// names a supplier letter the supplier file does not list; line 0 when there is none.
struct EmbossReference {
  std::unordered_set<std::string> names;
  std::unordered_map<std::string, std::string> lettersOf;
  std::unordered_map<std::string, std::string> methylationOf;  // of those that give one
  WithrefmError mismatch{0, {}};
};

// Reads a reference file: after '#' comments and blank lines, entries each ended by "//": a
// name, the organism, the isoschizomers, the methylation, the source, the supplier letters, the
// number of references, then that many references (the order rebaseextract writes them in).
// `suppliers`, when not empty, are the letters a supplier letter may be. Stops at the first entry
// that does not fit (in reference.mismatch).
InputFailure ReadEmbossReference(FileSystem& files, const std::string& path,
                                 const std::vector<Supplier>& suppliers,
                                 EmbossReference& reference);

// The suppliers of a supplier file: after '#' comments, a letter and a name a line. A line of
// anything else stops the reading there: `badLine` is then its number (0 when none was).
InputFailure ReadEmbossSuppliers(FileSystem& files, const std::string& path,
                                 std::vector<Supplier>& suppliers, long& badLine);

}  // namespace enzsplit
