#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "enzcat/pictures/plasmid_picture.h"

namespace enzsplit::enzcat {

// A labelled place of a map: the base a cut follows and the enzymes cutting there that share its
// label (a group of CutLabels::groups).
struct CutLabel {
  std::size_t position;
  std::size_t group;
};

// The labels of a map. Enzymes that cut at the same places in this sequence (its isoschizomers,
// and any others that happen to) are one group, and a group has one label a place: REBASE's
// seven names for NcoI's site make one "NcoI, StyI +5 (4,919)", not seven labels in a row.
struct CutLabels {
  std::vector<std::vector<std::uint32_t>> groups;  // the drawing's enzymes, in its order
  std::vector<CutLabel> labels;                    // in order of position
  std::vector<std::string> unlabelled;  // enzymes with marks alone, in the drawing's order
};

// Groups the enzymes that cut, and labels the groups that cut least first, as many places as
// `most` allows; a group that would take the count past it has marks alone.
CutLabels ChooseCutLabels(const MapDrawing& drawing, std::size_t most);

// What a label says: its first two names, the count of the others, and the place ("NcoI, StyI
// +5 (4,919)").
std::string CutLabelText(const MapDrawing& drawing, const CutLabels& labels, const CutLabel& label);

// Its hover text: every name of the group ("NcoI, StyI, ErhI cut after 4,919").
std::string CutLabelTitle(const MapDrawing& drawing, const CutLabels& labels,
                          const CutLabel& label);

}  // namespace enzsplit::enzcat
