/*
 * Turns the hits of each enzyme's sites into sorted BED lines by merging lists that are already in
 * order, through a heap holding at most one line of each. Write handles a whole record in one
 * call. For a record taken in windows, Begin comes first, since it drops the parts kept from the
 * record before, then KeepFirstParts, then WriteWindow for each window from the left. Both ways
 * share the lists, the heap and the parts that start at base 0.
 */
#include "enzcat/writers/map_bed.h"

#include <algorithm>
#include <tuple>

#include "enzcat/writers/track_names.h"
#include "text/decimal.h"

namespace enzsplit::enzcat {
namespace {

// The order of the lines: by start, end, strand (+ first), then the enzymes' order; the list
// last, so that the order is the same on every machine.
auto OrderOf(const auto& line) {
  // False sorts before true, so + comes before - between lines with the same start and end.
  return std::tie(line.start, line.end, line.bottom, line.enzyme, line.from);
}

}  // namespace

void SitesBed::Write(OutputStream& out, const SequenceRecord& record, const MapResults& results,
                     const ShowFilter& filter) {
  Begin(record);
  MakeLists(results, filter);
  WriteLists(out, results.size());
}

void SitesBed::Begin(const SequenceRecord& record) {
  chrom_ = TrackName(record.name);
  chrom_ += '\t';
  firstParts_.clear();
}

void SitesBed::KeepFirstParts(const MapResults& results) {
  AddFirstParts(results, {});
}

void SitesBed::WriteWindow(OutputStream& out, const MapResults& results, bool first) {
  ListHits(results, {});
  // A list with null hits stands for firstParts_. Its lines start at 0, so they belong to the
  // first window only; in a later one they would be repeated out of order.
  if (first && !firstParts_.empty()) lists_.push_back({nullptr, 0, 0});
  WriteLists(out, results.size());
}

void SitesBed::WriteLists(OutputStream& out, std::size_t size) {
  heap_.clear();
  // One line from each list is enough to start: a list's later lines never sort before its first.
  for (std::uint32_t from = 0; from < lists_.size(); ++from) Offer(from, size);
  // A min-heap: the line that comes first on top.
  const auto later = [](const Line& a, const Line& b) { return OrderOf(b) < OrderOf(a); };
  std::make_heap(heap_.begin(), heap_.end(), later);
  while (!heap_.empty() && !out.failed()) {
    std::pop_heap(heap_.begin(), heap_.end(), later);
    const Line line = heap_.back();
    heap_.pop_back();
    WriteLine(out, line);
    // Offer appends without restoring heap order and adds nothing when the list is used up, so the
    // size tells whether push_heap has a new last element to sift.
    const std::size_t before = heap_.size();
    Offer(line.from, size);
    if (heap_.size() > before) std::push_heap(heap_.begin(), heap_.end(), later);
  }
}

void SitesBed::MakeLists(const MapResults& results, const ShowFilter& filter) {
  ListHits(results, filter);
  firstParts_.clear();
  AddFirstParts(results, filter);
  if (!firstParts_.empty()) lists_.push_back({nullptr, 0, 0});
}

void SitesBed::ListHits(const MapResults& results, const ShowFilter& filter) {
  lists_.clear();
  const bool filtered = filter.Any();
  for (const std::uint32_t index : results.EnzymesWithSites()) {
    if (filtered && !results.IsShown(index, filter)) continue;
    for (const std::uint32_t site : enzymes_.enzymes[index].sites) {
      const EnzymeHits& hits = results.HitsOfSite(site);
      const auto length = static_cast<std::uint32_t>(enzymes_.sites[site].bases.size());
      // Only the address of the hits is kept, so they must stay in place until WriteLists has
      // finished.
      if (!hits.empty()) lists_.push_back({&hits, index, length});
    }
  }
}

void SitesBed::AddFirstParts(const MapResults& results, const ShowFilter& filter) {
  const bool filtered = filter.Any();
  const std::size_t size = results.size();
  for (const std::uint32_t index : results.EnzymesWithSites()) {
    if (filtered && !results.IsShown(index, filter)) continue;
    for (const std::uint32_t site : enzymes_.enzymes[index].sites) {
      const EnzymeHits& hits = results.HitsOfSite(site);
      const auto length = static_cast<std::uint32_t>(enzymes_.sites[site].bases.size());
      // Only the last hits can pass the end: their parts from the first base, kept apart.
      for (std::size_t k = hits.size(); k-- > 0 && hits[k].start + length > size;) {
        firstParts_.push_back({0, static_cast<std::uint32_t>(hits[k].start + length - size),
                               hits[k].bottom, index, 0});
      }
    }
  }
  // They were gathered enzyme by enzyme, but the merge needs each list sorted. Start is left out
  // because it is 0 in all of them.
  std::sort(firstParts_.begin(), firstParts_.end(), [](const Line& a, const Line& b) {
    return std::tie(a.end, a.bottom, a.enzyme) < std::tie(b.end, b.bottom, b.enzyme);
  });
}

void SitesBed::Offer(std::uint32_t from, std::size_t size) {
  List& list = lists_[from];
  if (list.hits == nullptr) {
    if (list.next == firstParts_.size()) return;
    Line line = firstParts_[list.next++];
    // The stored 0 is only a placeholder; WriteLists refills the heap from the list named here.
    line.from = from;
    heap_.push_back(line);
    return;
  }
  if (list.next == list.hits->size()) return;
  const SiteHit hit = (*list.hits)[list.next++];
  // Cuts a site across the origin at the record's end.
  const std::size_t end = std::min<std::size_t>(hit.start + list.length, size);
  heap_.push_back({hit.start, static_cast<std::uint32_t>(end), hit.bottom, list.enzyme, from});
}

void SitesBed::WriteLine(OutputStream& out, const Line& line) {
  out.Write(chrom_);
  // Two numbers of at most ten digits, each with room for three bytes more, and their tabs.
  char* at = out.Room(48);
  at = WriteDecimal(at, line.start);
  *at++ = '\t';
  at = WriteDecimal(at, line.end);
  *at++ = '\t';
  out.Advance(at);
  // The name goes through Write because its length is not covered by the 48 bytes reserved above.
  out.Write(enzymes_.enzymes[line.enzyme].name);
  out.Write(line.bottom ? "\t0\t-\n" : "\t0\t+\n");
}

}  // namespace enzsplit::enzcat
