#pragma once

#include <array>
#include <string>
#include <unordered_set>
#include <vector>

#include "enzcat/cli/command_io.h"
#include "rebase/withrefm_reader.h"

namespace enzsplit::enzcat {

// One supplier letter and how many enzymes `enzcat import --supplier LETTER` alone would write.
struct SupplierCount {
  char letter;
  std::string name;  // as the file's header names it; empty when the header does not list it
  long enzymes;
};

// Counts, for each supplier letter, the records that letter alone would select and a catalogue
// can hold: the numbers a user needs to choose a selection of 300 or fewer.
class SupplierCounts {
 public:
  // Counts `record` for each letter of its <7> field, once per record (`nameLine`) and only when
  // its site can be written as a catalogue line.
  void Count(const RebaseRecord& record);
  // The header's suppliers, in its order, whether they have an enzyme or not, then the letters
  // only records carry, in byte order.
  std::vector<SupplierCount> Listed(const std::vector<Supplier>& header) const;

 private:
  std::array<long, 256> alone_{};
  std::unordered_set<long> countedLines_;
};

// Why nothing was selected, when supplier letters `asked` were given that the file `path` does
// not list (`suppliers`, its list; a small letter is none of them): the letters it does list, with
// their suppliers, one a line on standard error. Nothing when all are listed or it lists none.
void TellUnknownSuppliers(const CommandIo& io, const std::string& path, const std::string& asked,
                          const std::vector<Supplier>& suppliers);

// Whether REBASE's record is sold as --commercial (by anyone) and --supplier LETTERS (by one of
// them) ask; every record when neither is given.
inline bool SoldAsAsked(const RebaseRecord& record, bool commercialOnly,
                        const std::string& suppliers) {
  const std::string& sources = record.commercialSources;
  if (commercialOnly && sources.empty()) return false;
  return suppliers.empty() || sources.find_first_of(suppliers) != std::string::npos;
}

}  // namespace enzsplit::enzcat
