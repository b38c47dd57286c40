#include "enzcat/writers/map_bases_picture.h"

#include <algorithm>

#include "enzyme/iupac_codes.h"

namespace enzsplit::enzcat {
namespace {

constexpr std::size_t kBlock = 60;
constexpr std::size_t kMargin = 11;  // a block's first base number, right-aligned, then blanks
constexpr std::size_t kNamesEnd = 80 - kMargin;  // the names' last column, after the margin
constexpr std::size_t kLongestName = 24;

// A mark in a block: its column (0-based among the block's bases) and the name it carries.
struct Mark {
  std::size_t column;
  std::string name;
};

// The letter of the other strand, in the case the file gives.
char ComplementLetter(char letter) {
  const bool lower = letter >= 'a' && letter <= 'z';
  const char upper = lower ? static_cast<char>(letter - 'a' + 'A') : letter;
  const char complement = IupacComplementOf(upper) != 0 ? IupacComplementOf(upper) : upper;
  return lower ? static_cast<char>(complement - 'A' + 'a') : complement;
}

// Rows of names over their columns, the lowest row last: each name starts over its mark (or ends
// at the line's last column where it would run past it) and goes on the lowest row where it meets
// no other (one blank apart), rows added above as needed.
std::vector<std::string> NameRows(std::vector<Mark> marks) {
  for (Mark& mark : marks) {
    mark.column = std::min(mark.column, kNamesEnd - std::min(kNamesEnd, mark.name.size()));
  }
  std::stable_sort(marks.begin(), marks.end(),
                   [](const Mark& a, const Mark& b) { return a.column < b.column; });
  std::vector<std::string> rows;  // the lowest first
  for (const Mark& mark : marks) {
    std::size_t row = 0;
    while (row < rows.size() && !rows[row].empty() && rows[row].size() + 1 > mark.column) ++row;
    if (row == rows.size()) rows.emplace_back();
    rows[row].resize(mark.column, ' ');
    rows[row] += mark.name;
  }
  std::reverse(rows.begin(), rows.end());
  return rows;
}

// The marks of the region's breaks, each by its column among the region's bases, in order of
// column: a top cut's with the enzyme's name, a bottom cut's without.
struct RegionMarks {
  std::vector<Mark> top, bottom;
};

// The marks of --within's region, which starts at base `first` and is `length` bases long
// (round the origin when it passes the last base).
RegionMarks MarksOfRegion(const MapEnzymes& enzymes, const MapResults& results,
                          const ShowFilter& filter, std::size_t first, std::size_t length) {
  const std::size_t size = results.size();
  // The k-th of the region's bases is base (first - 1 + k) % size + 1.
  const auto indexOf = [first, size](std::size_t base) {
    return base >= first ? base - first : size - first + base;
  };
  RegionMarks marks;
  for (std::size_t index = 0; index < enzymes.enzymes.size(); ++index) {
    if (!results.IsShown(index, filter)) continue;
    const std::string name = enzymes.enzymes[index].name.substr(0, kLongestName);
    for (const HitBreak& found : results.BreaksOf(index)) {
      const std::size_t top = indexOf(found.cut.top), bottom = indexOf(found.cut.bottom);
      if (top < length) marks.top.push_back({top, name});
      if (bottom < length) marks.bottom.push_back({bottom, ""});
    }
  }
  const auto byColumn = [](const Mark& a, const Mark& b) { return a.column < b.column; };
  std::stable_sort(marks.top.begin(), marks.top.end(), byColumn);
  std::stable_sort(marks.bottom.begin(), marks.bottom.end(), byColumn);
  return marks;
}

// The marks, from `next` on, of the block of the region's columns `from` to before `to`, their
// columns counted from the block's first base; `next` moves past them.
std::vector<Mark> MarksOfBlock(const std::vector<Mark>& marks, std::size_t& next, std::size_t from,
                               std::size_t to) {
  std::vector<Mark> kept;
  for (; next < marks.size() && marks[next].column < to; ++next) {
    kept.push_back({marks[next].column - from, marks[next].name});
  }
  return kept;
}

// A line of `sign` at each mark's column, after the margin; none where there is no mark.
void WriteMarkRow(OutputStream& out, const std::vector<Mark>& marks, char sign) {
  std::string row;
  for (const Mark& mark : marks) {
    if (row.size() <= mark.column) row.resize(mark.column + 1, ' ');
    row[mark.column] = sign;
  }
  if (!row.empty()) out.Write(std::string(kMargin, ' ') + row + "\n");
}

// The region's bases `from` to before `to`, the number of the first in the margin, and under
// them the other strand's.
void WriteBlockBases(OutputStream& out, std::string_view bases, std::size_t first, std::size_t from,
                     std::size_t to) {
  const std::size_t size = bases.size();
  std::string number = std::to_string((first - 1 + from) % size + 1);
  number.insert(0, kMargin - 2 - std::min(number.size(), kMargin - 2), ' ');
  std::string top, bottom;
  for (std::size_t k = from; k < to; ++k) {
    const char letter = bases[(first - 1 + k) % size];
    top += letter;
    bottom += ComplementLetter(letter);
  }
  out.Write(number + "  " + top + "\n");
  out.Write(std::string(kMargin, ' ') + bottom + "\n");
}

}  // namespace

void WriteBasesPicture(OutputStream& out, const MapEnzymes& enzymes, const MapResults& results,
                       const ShowFilter& filter) {
  if (!filter.within || results.size() == 0) return;
  const std::size_t size = results.size();
  const std::size_t first = filter.within->first, last = filter.within->second;
  // The region's bases, round the origin when its first is past its last.
  const std::size_t length = first <= last ? last - first + 1 : size - first + 1 + last;
  const RegionMarks marks = MarksOfRegion(enzymes, results, filter, first, length);
  const std::string margin(kMargin, ' ');
  std::size_t nextTop = 0, nextBottom = 0;  // the first marks not yet drawn
  for (std::size_t from = 0; from < length; from += kBlock) {
    const std::size_t to = std::min(length, from + kBlock);
    const std::vector<Mark> tops = MarksOfBlock(marks.top, nextTop, from, to);
    const std::vector<Mark> bottoms = MarksOfBlock(marks.bottom, nextBottom, from, to);
    for (const std::string& row : NameRows(tops)) out.Write(margin + row + "\n");
    WriteMarkRow(out, tops, '\\');
    WriteBlockBases(out, results.bases(), first, from, to);
    WriteMarkRow(out, bottoms, '/');
    if (to < length) out.Write("\n");
  }
}

namespace {

// The least of 1, 2 and 5 times a power of ten that `ticks` steps of it span `span` bases.
std::size_t RoundStep(std::size_t span, std::size_t ticks) {
  for (std::size_t power = 1;; power *= 10) {
    for (const std::size_t times : {1, 2, 5}) {
      if (times * power * std::max<std::size_t>(ticks, 1) >= span) return times * power;
    }
  }
}

// The column of base `base` (1-based) on a line of `width` columns standing for `size` bases.
std::size_t RulerColumn(std::size_t base, std::size_t size, std::size_t width) {
  return size <= 1 ? 0 : (base - 1) * (width - 1) / (size - 1);
}

}  // namespace

std::vector<std::size_t> RulerTicks(std::size_t size, std::size_t ticks) {
  std::vector<std::size_t> bases{1};
  if (size <= 1) return bases;
  const std::size_t step = RoundStep(size - 1, ticks);
  for (std::size_t base = step; base < size; base += step) {
    if (base > 1) bases.push_back(base);
  }
  bases.push_back(size);
  return bases;
}

std::string RulerMarks(std::size_t size, std::size_t width, std::size_t ticks) {
  std::string ruler(width, '-');
  for (const std::size_t base : RulerTicks(size, ticks)) {
    ruler[std::min(width - 1, RulerColumn(base, size, width))] = '+';
  }
  return ruler;
}

std::string RulerLabels(std::size_t size, std::size_t width, std::size_t ticks) {
  std::string labels;
  const std::string last = std::to_string(size);
  const std::vector<std::size_t> bases = RulerTicks(size, ticks);
  for (std::size_t tick = 0; tick + 1 < bases.size(); ++tick) {
    const std::string label = std::to_string(bases[tick]);
    const std::size_t column = RulerColumn(bases[tick], size, width);
    // One blank from the label before, and room left for the last.
    if (column < labels.size() + (labels.empty() ? 0 : 1)) continue;
    if (column + label.size() + 1 > width - last.size()) break;
    labels.resize(column, ' ');
    labels += label;
  }
  labels.resize(width - last.size(), ' ');
  return labels + last;
}

}  // namespace enzsplit::enzcat
