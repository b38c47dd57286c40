#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sequence/feature_table.h"

namespace enzsplit::enzcat {

// A top-strand cut to draw: the enzyme's index among the drawing's names, and the base the cut
// follows (0 to the sequence's size).
struct MapCut {
  std::uint32_t enzyme;
  std::size_t position;
};

// What a map of one sequence shows.
struct MapDrawing {
  std::string name;
  std::size_t size = 0;
  bool circular = false;
  std::span<const SequenceFeature> features;  // the record's, held by it while it is drawn
  std::vector<std::string> enzymes;           // the shown enzymes' names, in their order
  std::vector<MapCut> cuts;        // every shown enzyme's cuts, the enzymes in their order
  std::size_t featuresPassed = 0;  // the record's features past those held: named under it
};

// A drawing in picture units: SVG elements to go inside one group, and the room they take from
// (0, 0).
struct SvgPiece {
  std::string body;
  double width = 0;
  double height = 0;
};

// At most this many places are labelled in one map: enzymes cutting at the same places share a
// label, and those whose places would take the count past it have marks alone (named under the
// map), the enzymes that cut least labelled first.
inline constexpr std::size_t kMostLabels = 160;

// The map of one sequence: a circle for a circular sequence (the origin at the top, bases
// clockwise), a line for a linear one; a scale with labelled ticks; a mark at each cut with the
// names of the enzymes cutting there and the cut's place beside it, labels moved apart and led
// out to their marks so that none overlaps another and no leader crosses a label; each feature an
// arc or a bar, with an arrowhead in its direction, and its label.
SvgPiece DrawMap(const MapDrawing& drawing);

// The ticks of a scale of `size` bases: a step of 1, 2 or 5 times a power of ten, about
// a dozen of them.
std::size_t TickStep(std::size_t size);

}  // namespace enzsplit::enzcat
