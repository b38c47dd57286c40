/*
 * Tallies enzymes by supplier letter while records are counted one at a time, then merges the
 * tallies with the header's supplier list once counting is done. A separate function explains
 * asked letters that the list lacks.
 */
#include "enzcat/sources/supplier_counts.h"

#include <algorithm>

#include "enzyme/catalogue_notation.h"

namespace enzsplit::enzcat {

void SupplierCounts::Count(const RebaseRecord& record) {
  if (record.commercialSources.empty()) return;
  // Marked before the site is checked, so a record seen again under the same line number stops
  // here whatever came of it the first time.
  if (!countedLines_.insert(record.nameLine).second) return;
  if (!CatalogueEntryOf(record.name, record.reading).ok) return;
  std::array<bool, 256> seen{};
  for (unsigned char letter : record.commercialSources) {
    // A letter repeated within one record counts once: "BNB" adds one to B and one to N.
    if (!seen[letter]) ++alone_[letter];
    seen[letter] = true;
  }
}

std::vector<SupplierCount> SupplierCounts::Listed(const std::vector<Supplier>& header) const {
  std::vector<SupplierCount> listed;
  std::array<bool, 256> told{};
  const auto add = [&](unsigned char letter, const std::string& name, bool evenNone) {
    // A letter the header repeats is listed once, under its first name.
    if ((alone_[letter] == 0 && !evenNone) || told[letter]) return;
    told[letter] = true;
    listed.push_back({static_cast<char>(letter), name, alone_[letter]});
  };
  for (const Supplier& supplier : header) {
    add(static_cast<unsigned char>(supplier.letter), supplier.name, true);
  }
  // The counter is wider than a byte: an unsigned char would wrap from 255 to 0 and never end the
  // loop.
  for (unsigned letter = 0; letter < alone_.size(); ++letter) {
    add(static_cast<unsigned char>(letter), "", false);
  }
  return listed;
}

void TellUnknownSuppliers(const CommandIo& io, const std::string& path, const std::string& asked,
                          const std::vector<Supplier>& suppliers) {
  std::string unknown;
  for (char letter : asked) {
    const bool listed = std::any_of(suppliers.begin(), suppliers.end(),
                                    [&](const Supplier& s) { return s.letter == letter; });
    if (!listed && unknown.find(letter) == std::string::npos) unknown += letter;
  }
  if (unknown.empty() || suppliers.empty()) return;
  // One supplier a line: REBASE lists some thirty.
  ReportProblem(io, path + " lists no supplier " + unknown + "; its suppliers are:");
  for (const Supplier& supplier : suppliers) {
    TellOnStandardError(io, "  " + std::string(1, supplier.letter) + "  " + supplier.name);
  }
}

}  // namespace enzsplit::enzcat
