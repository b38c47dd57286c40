#pragma once

#include <string>
#include <vector>

#include "enzcat/pictures/label_layout.h"

namespace enzsplit::enzcat {

// A feature's name to place inside a circular map: its text, and its arc's middle (a part of the
// way round clockwise from the top) and radius.
struct NameToPlace {
  std::string text;
  double part;
  double radius;
};

// Where a name went: its baseline's end nearer its arc (`x`, `y`; the text runs from there
// towards the centre's side, `toLeft` when it ends at `x`), and, when it stands away from its
// arc, a leader from the arc to it. `placed` false: no room, for the key beside the map.
struct PlacedName {
  bool placed = false;
  double x = 0, y = 0;
  bool toLeft = false;
  bool led = false;
  LayoutPoint from{}, to{};
};

// Places each name, in the order given, just inside its arc where it can, else further in or a
// little round, with a leader back to its arc: off every arc, a blank apart from every name
// placed before it and from `taken` (the sequence's title), off every leader, and within
// `within` of the centre; a name with no such room is not placed.
std::vector<PlacedName> PlaceFeatureNames(const std::vector<NameToPlace>& names, LayoutPoint centre,
                                          double within, const RingArcs& arcs,
                                          std::vector<LayoutBox> taken);

}  // namespace enzsplit::enzcat
