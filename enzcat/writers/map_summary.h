#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "enzcat/cli/command_io.h"
#include "enzcat/map/map_results.h"
#include "enzcat/sources/map_enzymes.h"
#include "sequence/sequence_file.h"

namespace enzsplit::enzcat {

inline constexpr std::string_view kSummaryHeader =
    "sequence\tenzyme\tsites\tbreaks\tfragments\tshortest\tlongest\n";

// The pieces that top-strand cuts make of a sequence, counted as the cuts come in increasing
// order, without holding them: how many, and the shortest and longest, as FragmentsOf measures
// them (a circle's piece across the origin from the last cut round to the first; a linear
// sequence's pieces from its ends).
class FragmentCount {
 public:
  FragmentCount(std::size_t size, bool circular) : size_(size), circular_(circular) {}
  // A cut after base `after`, no lower than the one before; a cut at the same place counts once.
  void Cut(std::size_t after);

  struct Counts {
    std::size_t fragments;
    std::size_t shortest;
    std::size_t longest;
  };
  Counts Finish() const;

 private:
  void Piece(std::size_t length) {
    shortest_ = std::min(shortest_, length);
    longest_ = std::max(longest_, length);
  }
  std::size_t size_;
  bool circular_;
  std::size_t cuts_ = 0, first_ = 0, last_ = 0;
  std::size_t shortest_ = SIZE_MAX, longest_ = 0;
};

// --summary: a line per sequence and enzyme (sites, breaks, fragments, the shortest and longest
// fragment; an enzyme without a site too, with 0, so that a line tells that a vector is free of
// it; "-" where its cut is not known), then a line per digest (its enzymes joined by "+", their
// sites, the distinct breaks they make together and the fragments of those). An enzyme's breaks
// are worked out from its hits when they are written, one enzyme at a time, unless the results
// hold them already (a --cuts, --within, --cutting or --ends choice needs them all, and lists
// only the enzymes it keeps).
class SummaryTsv {
 public:
  explicit SummaryTsv(const MapEnzymes& enzymes) : enzymes_(enzymes) {}
  // The lines of the record: its enzymes', then its digests'.
  void Write(OutputStream& out, const SequenceRecord& record, const MapResults& results,
             const ShowFilter& filter, bool breaksHeld,
             const std::vector<std::vector<std::size_t>>& digests) {
    WriteEnzymes(out, record, results, filter, breaksHeld);
    for (const std::vector<std::size_t>& digest : digests) {
      WriteDigest(out, record, results, breaksHeld, digest);
    }
  }
  // The lines of the enzymes from `first` to before `end` (all, by default), for a record whose
  // enzymes are searched a group at a time.
  void WriteEnzymes(OutputStream& out, const SequenceRecord& record, const MapResults& results,
                    const ShowFilter& filter, bool breaksHeld, std::uint32_t first = 0,
                    std::uint32_t end = UINT32_MAX);
  void WriteDigest(OutputStream& out, const SequenceRecord& record, const MapResults& results,
                   bool breaksHeld, const std::vector<std::size_t>& digest);

 private:
  // The distinct breaks of enzyme `index`, each its top cut and bottom cut in one number (top
  // first: in order of place), the results' own breaks or made now from its hits: eight bytes a
  // break, as an enzyme of one base (AbaSI's C) breaks a genome at every other base.
  const std::vector<std::uint64_t>& BreaksOf(const MapResults& results, std::size_t index,
                                             bool breaksHeld);
  std::size_t SitesOf(const MapResults& results, std::size_t index) const;
  void WriteLine(OutputStream& out, std::string_view enzyme, std::size_t sites,
                 const std::size_t* breaks, const FragmentCount* pieces);

  const MapEnzymes& enzymes_;
  std::vector<std::uint64_t> breaks_, digestBreaks_;
  std::string prefix_;  // "sequence<TAB>"
  std::string line_;
};

}  // namespace enzsplit::enzcat
