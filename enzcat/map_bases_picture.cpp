#include "enzcat/map_bases_picture.h"

#include <algorithm>

#include "rebase/iupac_codes.h"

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

}  // namespace

void WriteBasesPicture(OutputStream& out, const MapEnzymes& enzymes, const MapResults& results,
                       const ShowFilter& filter) {
  if (!filter.within || results.size() == 0) return;
  const std::size_t size = results.size();
  // Plain names, not a structured binding: clang 14 cannot capture a binding in a lambda.
  const std::size_t first = filter.within->first, last = filter.within->second;
  // The region's bases, round the origin when its first is past its last; the k-th is base
  // (first - 1 + k) % size + 1.
  const std::size_t length = first <= last ? last - first + 1 : size - first + 1 + last;
  const auto indexOf = [&](std::size_t base) {
    return base >= first ? base - first : size - first + base;
  };
  std::vector<Mark> topMarks, bottomMarks;
  for (std::size_t index = 0; index < enzymes.enzymes.size(); ++index) {
    if (!results.Shown(index, filter)) continue;
    const std::string name = enzymes.enzymes[index].name.substr(0, kLongestName);
    for (const HitBreak& found : results.BreaksOf(index)) {
      const std::size_t top = indexOf(found.cut.top), bottom = indexOf(found.cut.bottom);
      if (top < length) topMarks.push_back({top, name});
      if (bottom < length) bottomMarks.push_back({bottom, ""});
    }
  }
  const auto byColumn = [](const Mark& a, const Mark& b) { return a.column < b.column; };
  std::stable_sort(topMarks.begin(), topMarks.end(), byColumn);
  std::stable_sort(bottomMarks.begin(), bottomMarks.end(), byColumn);
  const std::string_view bases = results.bases();
  const std::string margin(kMargin, ' ');
  std::size_t nextTop = 0, nextBottom = 0;  // the first marks not yet drawn
  for (std::size_t from = 0; from < length; from += kBlock) {
    const std::size_t to = std::min(length, from + kBlock);
    // The marks of this block, their columns counted from its first base.
    const auto inBlock = [&](const std::vector<Mark>& marks, std::size_t& next) {
      std::vector<Mark> kept;
      for (; next < marks.size() && marks[next].column < to; ++next) {
        kept.push_back({marks[next].column - from, marks[next].name});
      }
      return kept;
    };
    const std::vector<Mark> tops = inBlock(topMarks, nextTop);
    const std::vector<Mark> bottoms = inBlock(bottomMarks, nextBottom);
    for (const std::string& row : NameRows(tops)) out.Write(margin + row + "\n");
    const auto markRow = [&](const std::vector<Mark>& marks, char sign) {
      std::string row;
      for (const Mark& mark : marks) {
        if (row.size() <= mark.column) row.resize(mark.column + 1, ' ');
        row[mark.column] = sign;
      }
      if (!row.empty()) out.Write(margin + row + "\n");
    };
    markRow(tops, '\\');
    std::string number = std::to_string((first - 1 + from) % size + 1);
    number.insert(0, kMargin - 2 - std::min(number.size(), kMargin - 2), ' ');
    std::string top, bottom;
    for (std::size_t k = from; k < to; ++k) {
      const char letter = bases[(first - 1 + k) % size];
      top += letter;
      bottom += ComplementLetter(letter);
    }
    out.Write(number + "  " + top + "\n");
    out.Write(margin + bottom + "\n");
    markRow(bottoms, '/');
    if (to < length) out.Write("\n");
  }
}

std::string RulerLabels(std::size_t size, std::size_t width, std::size_t ticks) {
  std::string labels;
  const auto columnOf = [&](std::size_t tick) {
    return std::min(width - 1, tick * (width - 1) / ticks);
  };
  const auto baseOf = [&](std::size_t tick) {
    return size <= 1 ? std::size_t{1} : 1 + tick * (size - 1) / ticks;
  };
  const std::string last = std::to_string(size);
  for (std::size_t tick = 0; tick < ticks; ++tick) {
    const std::string label = std::to_string(baseOf(tick));
    const std::size_t column = columnOf(tick);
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
