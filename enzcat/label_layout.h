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

// A label along a line: it wants `[left, right)`.
struct LabelExtent {
  double left;
  double right;
};

// Rows for labels along a line, taken in order of `left`: each goes into the first row whose
// labels end at least `space` before it starts. Returns each label's row, from 0.
std::vector<std::size_t> StackInRows(const std::vector<LabelExtent>& labels, double space);

}  // namespace enzsplit::enzcat
