#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace enzsplit::enzcat {

struct ListedName {
  std::string name;  // as the list writes it
  long line;
};

// The names of a --names file: one per line, blanks around a name and everything from '#' to
// the end of a line ignored, blank lines skipped; a name listed twice counts once.
std::vector<ListedName> ReadNameList(std::string_view text);

// `listed` as a name the records hold: the name itself, or, when no record has it, the name with
// a last arabic digit 1-9 read as the Roman numeral I-IX that lab lists often write so
// ("EcoR1" for "EcoRI", "Hinc2" for "HincII"). `known` tells whether a record has a name.
template <typename Known>
std::optional<std::string> MatchListedName(const std::string& listed, Known known);

std::string WithRomanNumeral(std::string_view name);  // "" when it does not end in 1-9

template <typename Known>
std::optional<std::string> MatchListedName(const std::string& listed, Known known) {
  if (known(listed)) return listed;
  if (std::string roman = WithRomanNumeral(listed); !roman.empty() && known(roman)) return roman;
  return std::nullopt;
}

}  // namespace enzsplit::enzcat
