#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "enzcat/sources/map_enzymes.h"

namespace enzsplit::enzcat {

// The places where a set of enzymes cut one record, taken in increasing order: each with the
// enzymes that cut there, in order of name ("BamHI+EcoRI" where two meet). One enzyme's set
// (--fragments) is a merge of one list; a digest's, of one list an enzyme. Nothing is copied:
// the lists stay the caller's while the merge is read.
class MergedCuts {
 public:
  // A merge of `lists`, each increasing and without repeats, the places of `enzymes` (one list
  // an enzyme, indices into `all`).
  void Reset(std::span<const std::span<const std::uint32_t>> lists,
             std::span<const std::uint32_t> enzymes, const MapEnzymes& all);
  // The next place and the enzymes that cut there (into `makers`); false past the last.
  bool Next(std::uint32_t& place, std::vector<std::uint32_t>& makers);
  // The first and the last place, with their enzymes, without taking them; false when there
  // are none.
  bool First(std::uint32_t& place, std::vector<std::uint32_t>& makers) const;
  bool Last(std::uint32_t& place, std::vector<std::uint32_t>& makers) const;

 private:
  struct List {
    std::span<const std::uint32_t> places;
    std::uint32_t enzyme;
  };
  std::vector<List> lists_;      // in order of the enzymes' names
  std::vector<std::size_t> at_;  // by list, the next place to take
};

}  // namespace enzsplit::enzcat
