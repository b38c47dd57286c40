#pragma once

#include <cstddef>
#include <vector>

namespace enzsplit::enzcat {

// Moves labels along one column as little as it can so that no two are closer than `gap`,
// keeping their order and keeping them between `top` and `bottom` where the room allows (when it
// does not, they run past `bottom`). `wanted`: where each label would go, in increasing order;
// returns where each goes.
std::vector<double> SpreadApart(const std::vector<double>& wanted, double gap, double top,
                                double bottom);

// A label or a feature along a line: it wants `[left, right)`.
struct LabelExtent {
  double left;
  double right;
};

// Rows for extents so that no two in one row come closer than `space`, taken in order of `left`:
// each goes into the first row whose extents end at least `space` before it starts. `circular`:
// the extents lie round a circle of length 1, where one whose right end is past 1 (or whose left
// end is before 0) runs on round the origin onto those at the start; such extents, which all
// meet at the origin, take the first rows, in order of `left`, and the others go round them.
// Returns each extent's row, from 0, in n log n.
std::vector<std::size_t> StackInRows(const std::vector<LabelExtent>& extents, double space,
                                     bool circular);

// A point of a picture.
struct LayoutPoint {
  double x, y;
};

// A leader round a circle about `centre` of `radius`, from `part` of the way round it (clockwise
// from the top) to `to`, which lies outside it: along the circle towards `to` as far as needed
// for a straight line from there to `to` to head away from the circle, so that it never cuts
// across it (and what is drawn inside). Its points, the first on the circle, the last `to`.
// A box a picture's text takes.
struct LayoutBox {
  double left, right, top, bottom;
  bool Meets(const LayoutBox& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

// Whether any part of the line from `a` to `b` lies within `box`.
bool LineMeetsBox(LayoutPoint a, LayoutPoint b, const LayoutBox& box);

// The arcs drawn round one centre, each a stroke `halfWidth` either side of its radius: where a
// name would lie on one. Arcs are added, then sealed; a query is a log of their number.
class RingArcs {
 public:
  RingArcs(LayoutPoint centre, double halfWidth) : centre_(centre), halfWidth_(halfWidth) {}
  // An arc at `radius` from `from` to `to`, parts of the way round clockwise from the top (`to`
  // past 1 or `from` before 0 for one across the origin).
  void Add(double radius, double from, double to);
  void Seal();
  bool Covers(LayoutPoint point) const;
  // Whether any of `box` lies on an arc: its points a unit or two apart.
  bool Meets(const LayoutBox& box) const;

 private:
  struct Ring {
    double radius;
    std::vector<std::pair<double, double>> arcs;  // from, to, within [0, 1]; sorted
    std::vector<double> reach;                    // the furthest `to` of the arcs up to each
  };
  LayoutPoint centre_;
  double halfWidth_;
  std::vector<Ring> rings_;
};

std::vector<LayoutPoint> LeaderRound(LayoutPoint centre, double radius, double part,
                                     LayoutPoint to);

}  // namespace enzsplit::enzcat
