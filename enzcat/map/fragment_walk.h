#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "enzcat/map/merged_cuts.h"

namespace enzsplit::enzcat {

// One piece between two cuts: its first and last base (1-based; across the origin of a circular
// sequence, first > last), its length, and the enzymes that make its left and right cut (none at
// an end of a linear sequence).
struct Piece {
  std::size_t first;
  std::size_t last;
  std::size_t length;
  const std::vector<std::uint32_t>* left;
  const std::vector<std::uint32_t>* right;
};

// The pieces a merge of cuts makes of a sequence, in sequence order as FragmentsOf gives them (a
// circle's piece across the origin last; cut after its last base, the piece from base 1 first),
// taken from the merge as they come: nothing but the enzymes of four cuts is held.
class FragmentWalk {
 public:
  template <typename Visit>
  void Walk(MergedCuts& cuts, std::size_t size, bool circular, Visit&& visit) {
    std::uint32_t place = 0, last = 0;
    if (!cuts.Next(place, current_)) {
      visit(Piece{1, size, size, nullptr, nullptr});
      return;
    }
    const std::size_t first = place;
    first_ = current_;
    if (circular) cuts.Last(last, last_);
    const bool fromTheOrigin = circular && last == size;
    if (!circular) {
      visit(Piece{1, first, first, nullptr, &current_});
    } else if (fromTheOrigin) {
      visit(Piece{1, first, first, &last_, &current_});
    }
    std::size_t previous = place;
    std::swap(previous_, current_);
    while (cuts.Next(place, current_)) {
      visit(Piece{previous + 1, place, place - previous, &previous_, &current_});
      previous = place;
      std::swap(previous_, current_);
    }
    if (!circular) {
      visit(Piece{previous + 1, size, size - previous, &previous_, nullptr});
    } else if (!fromTheOrigin) {
      visit(Piece{previous + 1, first, size - previous + first, &previous_, &first_});
    }
  }

 private:
  std::vector<std::uint32_t> first_, last_, previous_, current_;
};

}  // namespace enzsplit::enzcat
