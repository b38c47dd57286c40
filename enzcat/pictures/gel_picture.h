#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "enzcat/pictures/plasmid_picture.h"

namespace enzsplit::enzcat {

// The ladder beside every gel: a common 1 kb ladder's sizes, in bases, largest first.
inline constexpr std::array<std::size_t, 14> kLadder = {10000, 8000, 6000, 5000, 4000, 3500, 3000,
                                                        2500,  2000, 1500, 1000, 750,  500,  250};

// A lane of a gel: the fragments of one digest.
struct GelLane {
  std::string name;  // "EcoRI+HindIII"
  std::vector<std::size_t> lengths;
};

struct GelDrawing {
  std::string name;
  std::size_t size = 0;
  bool circular = false;
  std::vector<GelLane> lanes;
};

// How far a fragment of `length` bases runs, as a part of the way from the ladder's largest
// band (0) to its smallest (1): falling with the logarithm of its length, as on a 1 % gel.
// Lengths past the ladder's ends fall past 0 and 1.
double GelDistance(std::size_t length);

// How far the gel runs, in GelDistance's parts: a little past the ladder's largest band at its
// top, and at its foot past its smallest, where a fragment of about 140 bases would stand.
inline constexpr double kGelTop = -0.08;
inline constexpr double kGelFoot = 1.15;

// The shortest fragment that stands within the gel's range, in bases.
std::size_t ShortestResolved();

// One band of a lane: the fragments that run together, in decreasing length. `beyond`: the
// fragments past one end of the gel's range, one band at that end whatever their lengths (those
// past its foot have run off it).
struct GelBand {
  double distance;
  std::vector<std::size_t> lengths;
  bool beyond = false;
};

// The bands of a lane, in the order they run (largest first): fragments of one length, or of
// lengths that run closer than `resolution` apart, are one band, and the fragments past either
// end of the gel's range one band at that end.
std::vector<GelBand> BandsOf(std::vector<std::size_t> lengths, double resolution);

// A virtual agarose gel: the ladder's lane, named with its sizes, then a lane per digest, each
// band where its length runs, co-migrating fragments one brighter band; each band's lengths on
// hover and beside its lane where there is room.
SvgPiece DrawGel(const GelDrawing& drawing);

}  // namespace enzsplit::enzcat
