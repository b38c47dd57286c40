#include "enzcat/label_layout.h"

#include <algorithm>
#include <numeric>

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

std::vector<std::size_t> StackInRows(const std::vector<LabelExtent>& labels, double space) {
  std::vector<std::size_t> order(labels.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return labels[a].left < labels[b].left; });
  std::vector<double> rowEnds;  // where each row's last label ends
  std::vector<std::size_t> rows(labels.size());
  for (const std::size_t k : order) {
    std::size_t row = 0;
    while (row < rowEnds.size() && rowEnds[row] + space > labels[k].left) ++row;
    if (row == rowEnds.size()) rowEnds.push_back(0);
    rowEnds[row] = labels[k].right;
    rows[k] = row;
  }
  return rows;
}

}  // namespace enzsplit::enzcat
