#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "enzcat/map/fragment_walk.h"

namespace enzsplit::enzcat {

// Which fragments are written: --length MIN-MAX keeps those of MIN to MAX bases; --flanked-by
// A,B those with one end cut by A and the other by B (an end cut by both counts as either's).
// An end of a linear sequence is cut by no enzyme.
struct FragmentWindow {
  std::optional<std::pair<std::size_t, std::size_t>> length;
  std::optional<std::pair<std::uint32_t, std::uint32_t>> flankedBy;  // enzyme indices

  bool Keeps(const Piece& piece) const {
    if (length && (piece.length < length->first || piece.length > length->second)) return false;
    if (!flankedBy) return true;
    if (piece.left == nullptr || piece.right == nullptr) return false;
    const auto has = [](const std::vector<std::uint32_t>* makers, std::uint32_t enzyme) {
      return std::find(makers->begin(), makers->end(), enzyme) != makers->end();
    };
    const auto [a, b] = *flankedBy;
    return (has(piece.left, a) && has(piece.right, b)) ||
           (has(piece.left, b) && has(piece.right, a));
  }
};

}  // namespace enzsplit::enzcat
