#include "enzcat/writers/map_bed.h"

#include <algorithm>
#include <tuple>

#include "enzcat/writers/track_names.h"
#include "text/decimal.h"

namespace enzsplit::enzcat {

void SitesBed::Write(OutputStream& out, const SequenceRecord& record, const MapResults& results,
                     const ShowFilter& filter) {
  CollectRows(results, filter);
  if (rows_.empty()) return;
  std::sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
    return std::tie(a.start, a.end, a.bottom, a.enzyme) <
           std::tie(b.start, b.end, b.bottom, b.enzyme);
  });
  chrom_ = TrackName(record.name);
  chrom_ += '\t';
  for (const Row& row : rows_) {
    WriteRow(out, row);
    if (out.failed()) return;
  }
}

void SitesBed::CollectRows(const MapResults& results, const ShowFilter& filter) {
  rows_.clear();
  const bool filtered = filter.Any();
  const std::size_t size = results.size();
  for (const std::uint32_t index : results.EnzymesWithSites()) {
    if (filtered && !results.IsShown(index, filter)) continue;
    for (const std::uint32_t site : enzymes_.enzymes[index].sites) {
      const std::size_t length = enzymes_.sites[site].bases.size();
      for (const SiteHit hit : results.HitsOfSite(site)) {
        const std::size_t end = hit.start + length;
        if (end <= size) {
          rows_.push_back({hit.start, static_cast<std::uint32_t>(end), index, hit.bottom});
          continue;
        }
        // Across the origin: up to the last base, and from the first.
        rows_.push_back({hit.start, static_cast<std::uint32_t>(size), index, hit.bottom});
        rows_.push_back({0, static_cast<std::uint32_t>(end - size), index, hit.bottom});
      }
    }
  }
}

void SitesBed::WriteRow(OutputStream& out, const Row& row) {
  out.Write(chrom_);
  // Two numbers of at most ten digits and their tabs.
  char* at = out.Room(32);
  at = WriteDecimal(at, row.start);
  *at++ = '\t';
  at = WriteDecimal(at, row.end);
  *at++ = '\t';
  out.Advance(at);
  out.Write(enzymes_.enzymes[row.enzyme].name);
  out.Write(row.bottom ? "\t0\t-\n" : "\t0\t+\n");
}

}  // namespace enzsplit::enzcat
