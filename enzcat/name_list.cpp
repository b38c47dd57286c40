/*
 * Reads distinct names with their line numbers from a text, and turns a final digit into a Roman
 * numeral.
 */
#include "enzcat/name_list.h"

#include <set>

namespace enzsplit::enzcat {

std::vector<ListedName> ReadNameList(std::string_view text) {
  std::vector<ListedName> names;
  std::set<std::string, std::less<>> seen;
  long number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a final newline, end is npos: the rest is the line, and emptying text ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (const std::size_t comment = line.find('#'); comment != std::string_view::npos) {
      line = line.substr(0, comment);
    }
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) continue;
    const std::size_t last = line.find_last_not_of(" \t\r");
    const std::string name(line.substr(first, last - first + 1));
    // A repeated name keeps its first line number.
    if (seen.insert(name).second) names.push_back({name, number});
  }
  return names;
}

// Hind3 gives HindIII; a single character, or an ending other than 1 to 9, gives an empty string.
std::string WithRomanNumeral(std::string_view name) {
  static constexpr const char* kRoman[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
  if (name.size() < 2 || name.back() < '1' || name.back() > '9') return {};
  return std::string(name.substr(0, name.size() - 1)) + kRoman[name.back() - '1'];
}

}  // namespace enzsplit::enzcat
