#include "enzcat/pictures/label_layout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <numeric>
#include <queue>
#include <utility>

namespace enzsplit::enzcat {

std::vector<double> SpreadApart(const std::vector<double>& wanted, double gap, double top,
                                double bottom) {
  std::vector<double> placed(wanted.size());
  // Down from the top, each at least a gap below the one before; then, where the last ran past
  // the bottom, up again from there, each at least a gap above the one after, but no higher than
  // the top allows: the column's order is kept either way.
  double lowest = top;
  for (std::size_t k = 0; k < wanted.size(); ++k) {
    placed[k] = std::max(wanted[k], lowest);
    lowest = placed[k] + gap;
  }
  double highest = bottom;
  for (std::size_t k = wanted.size(); k-- > 0;) {
    const double room = top + static_cast<double>(k) * gap;  // the k labels above need this
    placed[k] = std::max(std::min(placed[k], highest), room);
    highest = placed[k] - gap;
  }
  return placed;
}

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Each row's value, and the first row whose value is at least a given one, both in log n: a
// tree of the values' maxima over the rows.
class FirstAtLeast {
 public:
  explicit FirstAtLeast(std::size_t rows) {
    while (leaves_ < rows) leaves_ *= 2;
    tree_.assign(2 * leaves_, -kInfinity);
  }
  void Set(std::size_t row, double value) {
    std::size_t at = leaves_ + row;
    tree_[at] = value;
    for (at /= 2; at > 0; at /= 2) tree_[at] = std::max(tree_[2 * at], tree_[2 * at + 1]);
  }
  // The first row whose value is at least `wanted`, if one is.
  bool Find(double wanted, std::size_t& row) const {
    if (!(tree_[1] >= wanted)) return false;
    std::size_t at = 1;
    while (at < leaves_) at = tree_[2 * at] >= wanted ? 2 * at : 2 * at + 1;
    row = at - leaves_;
    return true;
  }

 private:
  std::size_t leaves_ = 1;
  std::vector<double> tree_;
};

// The extents round a circle with every left end from 0 up: one that starts before the origin
// runs on past 1 instead.
std::vector<LabelExtent> FromTheOrigin(std::vector<LabelExtent> extents) {
  for (LabelExtent& extent : extents) {
    if (extent.left < 0) extent = {extent.left + 1.0, extent.right + 1.0};
  }
  return extents;
}

}  // namespace

std::vector<std::size_t> StackInRows(const std::vector<LabelExtent>& given, double space,
                                     bool circular) {
  const std::vector<LabelExtent> extents = circular ? FromTheOrigin(given) : given;
  std::vector<std::size_t> order(extents.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Round a circle, the extents that reach the origin (within `space`) come first.
  const auto round = [&](std::size_t k) { return circular && extents[k].right + space > 1.0; };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (round(a) != round(b)) return round(a);
    return extents[a].left < extents[b].left;
  });
  // A row is free once its last extent's end and `space` are passed; a free row takes an extent
  // that ends `space` before its `openTo`: the start of the extent round the origin in it, if
  // one is (it runs on round to the row's start), else anywhere.
  std::vector<double> openTo;
  FirstAtLeast free(extents.size());
  using Busy = std::pair<double, std::size_t>;  // free from, the row
  std::priority_queue<Busy, std::vector<Busy>, std::greater<Busy>> busy;
  std::vector<std::size_t> rows(extents.size());
  for (const std::size_t k : order) {
    const LabelExtent& extent = extents[k];
    std::size_t row = openTo.size();
    if (round(k)) {
      // All of them meet at the origin: a row each. Its start is free past its end, round it.
      openTo.push_back(extent.left);
      busy.emplace(extent.right - 1.0 + space, row);
    } else {
      while (!busy.empty() && busy.top().first <= extent.left) {
        free.Set(busy.top().second, openTo[busy.top().second]);
        busy.pop();
      }
      if (!free.Find(extent.right + space, row)) openTo.push_back(kInfinity);
      free.Set(row, -kInfinity);
      busy.emplace(extent.right + space, row);
    }
    rows[k] = row;
  }
  return rows;
}

std::vector<LayoutPoint> LeaderRound(LayoutPoint centre, double radius, double part,
                                     LayoutPoint to) {
  const auto at = [&](double round) {
    const double angle = 2 * std::numbers::pi * round;
    return LayoutPoint{centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)};
  };
  // The shorter way round to where `to` stands, in steps of half a degree.
  const double target = std::atan2(to.x - centre.x, centre.y - to.y) / (2 * std::numbers::pi);
  double turn = std::remainder(target - part, 1.0);
  const double step = std::copysign(1.0 / 720, turn);
  std::vector<LayoutPoint> points{at(part)};
  // A line from a point on the circle heads away from it while it runs no way towards its
  // centre: the distance from the centre then only grows along it.
  const auto clear = [&](LayoutPoint from) {
    return (to.x - from.x) * (from.x - centre.x) + (to.y - from.y) * (from.y - centre.y) >= 0;
  };
  double round = part;
  for (int steps = 0; !clear(points.back()) && std::abs(turn) > 1e-12 && steps < 720; ++steps) {
    const double move = std::abs(turn) < std::abs(step) ? turn : step;
    round += move;
    turn -= move;
    points.push_back(at(round));
  }
  points.push_back(to);
  return points;
}

bool LineMeetsBox(LayoutPoint a, LayoutPoint b, const LayoutBox& box) {
  // Liang and Barsky's clipping of the line to the box.
  const double dx = b.x - a.x, dy = b.y - a.y;
  double from = 0, to = 1;
  for (const auto& [p, q] : {std::pair{-dx, a.x - box.left}, std::pair{dx, box.right - a.x},
                             std::pair{-dy, a.y - box.top}, std::pair{dy, box.bottom - a.y}}) {
    if (p == 0) {
      if (q < 0) return false;
      continue;
    }
    const double t = q / p;
    if (p < 0) from = std::max(from, t);
    if (p > 0) to = std::min(to, t);
  }
  return from < to;
}

void RingArcs::Add(double radius, double from, double to) {
  auto ring = std::find_if(rings_.begin(), rings_.end(),
                           [&](const Ring& r) { return std::abs(r.radius - radius) < 1e-9; });
  if (ring == rings_.end()) ring = rings_.insert(rings_.end(), Ring{radius, {}, {}});
  // Across the origin: a piece either side of it.
  if (from < 0) {
    ring->arcs.emplace_back(from + 1.0, 1.0);
    from = 0;
  }
  if (to > 1) {
    ring->arcs.emplace_back(0.0, to - 1.0);
    to = 1;
  }
  ring->arcs.emplace_back(from, to);
}

void RingArcs::Seal() {
  for (Ring& ring : rings_) {
    std::sort(ring.arcs.begin(), ring.arcs.end());
    ring.reach.clear();
    double furthest = -1;
    for (const auto& arc : ring.arcs)
      ring.reach.push_back(furthest = std::max(furthest, arc.second));
  }
}

bool RingArcs::Covers(LayoutPoint point) const {
  const double dx = point.x - centre_.x, dy = point.y - centre_.y;
  const double distance = std::hypot(dx, dy);
  const double part = std::fmod(std::atan2(dx, -dy) / (2 * std::numbers::pi) + 1.0, 1.0);
  for (const Ring& ring : rings_) {
    if (std::abs(distance - ring.radius) > halfWidth_ || ring.radius <= 0) continue;
    // The stroke's width reaches a little past the arc's ends too.
    const double pad = halfWidth_ / (2 * std::numbers::pi * ring.radius);
    for (const double at : {part, part + 1.0, part - 1.0}) {
      const auto after = std::upper_bound(ring.arcs.begin(), ring.arcs.end(),
                                          std::pair{at + pad, std::numeric_limits<double>::max()});
      if (after != ring.arcs.begin() && ring.reach[after - ring.arcs.begin() - 1] >= at - pad) {
        return true;
      }
    }
  }
  return false;
}

bool RingArcs::Meets(const LayoutBox& box) const {
  const int across = std::max(1, static_cast<int>(std::ceil((box.right - box.left) / 2)));
  const int down = std::max(1, static_cast<int>(std::ceil((box.bottom - box.top) / 2)));
  for (int i = 0; i <= across; ++i) {
    for (int j = 0; j <= down; ++j) {
      if (Covers({box.left + (box.right - box.left) * i / across,
                  box.top + (box.bottom - box.top) * j / down})) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace enzsplit::enzcat
