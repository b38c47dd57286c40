#include "enzcat/pictures/feature_names.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "enzcat/pictures/svg_text.h"

namespace enzsplit::enzcat {
namespace {

constexpr double kNameSize = 10;  // the names' monospace font
constexpr double kBlank = 6;      // a character of it: two names on one row never read as one
constexpr double kNear = 12;      // a name this close to its arc reads as its own

LayoutPoint OnCircle(LayoutPoint centre, double radius, double part) {
  const double angle = 2 * std::numbers::pi * part;
  return {centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)};
}

// The box of a name whose baseline ends (or starts) at `at`.
LayoutBox NameBox(LayoutPoint at, double width, bool toLeft) {
  const double left = toLeft ? at.x - width : at.x;
  return {left, left + width, at.y - 9, at.y + 3};
}

LayoutBox Widened(const LayoutBox& box) {
  return {box.left - kBlank, box.right + kBlank, box.top, box.bottom};
}

bool WithinOf(const LayoutBox& box, LayoutPoint centre, double radius) {
  for (const double x : {box.left, box.right}) {
    for (const double y : {box.top, box.bottom}) {
      if (std::hypot(x - centre.x, y - centre.y) >= radius) return false;
    }
  }
  return true;
}

// The point of `box` nearest `from`.
LayoutPoint Nearest(const LayoutBox& box, LayoutPoint from) {
  return {std::clamp(from.x, box.left, box.right), std::clamp(from.y, box.top, box.bottom)};
}

struct Placer {
  LayoutPoint centre;
  double within;
  const RingArcs& arcs;
  std::vector<LayoutBox> taken;
  std::vector<std::pair<LayoutPoint, LayoutPoint>> leaders;

  bool Free(const LayoutBox& box) const {
    if (!WithinOf(box, centre, within) || arcs.Meets(box)) return false;
    const LayoutBox wide = Widened(box);
    return std::none_of(taken.begin(), taken.end(),
                        [&](const LayoutBox& other) { return wide.Meets(other); }) &&
           std::none_of(leaders.begin(), leaders.end(), [&](const auto& leader) {
             return LineMeetsBox(leader.first, leader.second, wide);
           });
  }
  bool LeaderFree(LayoutPoint from, LayoutPoint to) const {
    return std::none_of(taken.begin(), taken.end(),
                        [&](const LayoutBox& other) { return LineMeetsBox(from, to, other); });
  }
  PlacedName Place(const NameToPlace& name);
};

PlacedName Placer::Place(const NameToPlace& name) {
  const double width = MonospaceWidth(name.text, kNameSize);
  const bool inwards = std::fmod(name.part + 1.0, 1.0) < 0.5;  // on the right: to the left
  const LayoutPoint arc = OnCircle(centre, name.radius - 5, name.part);
  // Inwards a row at a time; at each, along the circle a little either way, the text running
  // towards the centre's side or, where that is taken (two names either side of the top), away.
  for (double radius = name.radius - 12; radius > 12; radius -= 13) {
    for (const double along :
         {0.0, 10.0, -10.0, 20.0, -20.0, 34.0, -34.0, 50.0, -50.0, 70.0, -70.0}) {
      const double part = name.part + along / (2 * std::numbers::pi * radius);
      LayoutPoint at = OnCircle(centre, radius, part);
      at.y += 4;  // the baseline: the letters' middle on the circle
      for (const bool toLeft : {inwards, !inwards}) {
        const LayoutBox box = NameBox(at, width, toLeft);
        if (!Free(box)) continue;
        PlacedName placed{true, at.x, at.y, toLeft, false, {}, {}};
        // Away from its arc (further than a row), a leader back to it.
        const LayoutPoint end = Nearest(box, arc);
        if (std::hypot(end.x - arc.x, end.y - arc.y) > kNear) {
          if (!LeaderFree(arc, end)) continue;
          placed.led = true;
          placed.from = arc;
          placed.to = end;
          leaders.emplace_back(arc, end);
        }
        taken.push_back(box);
        return placed;
      }
    }
  }
  return {};
}

}  // namespace

std::vector<PlacedName> PlaceFeatureNames(const std::vector<NameToPlace>& names, LayoutPoint centre,
                                          double within, const RingArcs& arcs,
                                          std::vector<LayoutBox> taken) {
  Placer placer{centre, within, arcs, std::move(taken), {}};
  std::vector<PlacedName> placed;
  placed.reserve(names.size());
  for (const NameToPlace& name : names) placed.push_back(placer.Place(name));
  return placed;
}

}  // namespace enzsplit::enzcat
