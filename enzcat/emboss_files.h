#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "enzcat/text_input.h"
#include "enzcat/withrefm_reader.h"
#include "files/file_system.h"

namespace enzsplit::enzcat {

// The files EMBOSS keeps beside its pattern file: the reference file, with each enzyme's supplier
// letters, and the supplier file, with the suppliers' names. embossre.ref and embossre.sup beside
// embossre.enz (any NAME.enz: NAME.ref, NAME.sup), emboss_r.NNN and emboss_s.NNN beside REBASE's
// emboss_e.NNN; empty when a pattern file's name tells neither.
struct EmbossCompanions {
  std::string reference;
  std::string suppliers;
};
EmbossCompanions CompanionsOf(std::string_view patternPath);

// How many enzymes' supplier letters are kept: as many as the records checked for repeats.
inline constexpr std::size_t kMaxReferenceEntries = 100000;

// The supplier letters of each enzyme of a reference file: entries ended by "//", each a name,
// the organism, isoschizomers, methylation, source, the supplier letters, then references.
InputFailure ReadEmbossReference(FileSystem& files, const std::string& path,
                                 std::unordered_map<std::string, std::string>& lettersOf);

// The suppliers of a supplier file: after '#' comments, a letter and a name a line.
InputFailure ReadEmbossSuppliers(FileSystem& files, const std::string& path,
                                 std::vector<Supplier>& suppliers);

}  // namespace enzsplit::enzcat
