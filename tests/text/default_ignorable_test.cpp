/*
 * Compares the table kDefaultIgnorable with the Unicode data installed on the machine. RangesIn
 * turns the data file into a list of first and last code points, and the test expects the same
 * ranges in the same order; where the file is missing it is skipped.
 */
#include "text/default_ignorable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace enzsplit::text_detail {
namespace {

// The Default_Ignorable_Code_Point ranges of Unicode's DerivedCoreProperties.txt, adjacent ones
// joined: what the generated table must hold.
std::vector<std::pair<char32_t, char32_t>> RangesIn(std::istream& data) {
  std::vector<std::pair<char32_t, char32_t>> ranges;
  for (std::string line; std::getline(data, line);) {
    const std::size_t semicolon = line.find(';');
    if (line.empty() || line[0] == '#' || semicolon == std::string::npos) continue;
    // The property stands between the semicolon and the "#" of the remark. Without a remark the
    // computed length is huge, and substr stops at the end of the line.
    std::string property = line.substr(semicolon + 1, line.find('#') - semicolon - 1);
    property.erase(0, property.find_first_not_of(' '));
    property.erase(property.find_last_not_of(' ') + 1);
    if (property != "Default_Ignorable_Code_Point") continue;
    const std::string codes = line.substr(0, semicolon);
    const std::size_t dots = codes.find("..");
    // A single code point has no dots, so the whole text is taken; stoul stops at the blanks that
    // pad it.
    const auto first = static_cast<char32_t>(std::stoul(codes.substr(0, dots), nullptr, 16));
    const auto last = dots == std::string::npos
                          ? first
                          : static_cast<char32_t>(std::stoul(codes.substr(dots + 2), nullptr, 16));
    // A range that starts right after the previous one extends it: 10..12 and then 13 become
    // 10..13. This needs the property's lines in ascending order.
    if (!ranges.empty() && ranges.back().second + 1 == first) {
      ranges.back().second = last;
    } else {
      ranges.emplace_back(first, last);
    }
  }
  return ranges;
}

TEST(DefaultIgnorable, TheTableIsUnicodesOwn) {
  const std::filesystem::path data = "/usr/share/unicode/DerivedCoreProperties.txt";
  std::ifstream file(data);
  if (!file) GTEST_SKIP() << data << " is not installed (Debian's unicode-data)";
  std::vector<std::pair<char32_t, char32_t>> table;
  for (const CodePointRange& range : kDefaultIgnorable) table.emplace_back(range.first, range.last);
  EXPECT_EQ(table, RangesIn(file)) << "run scripts/generate-default-ignorable";
}

}  // namespace
}  // namespace enzsplit::text_detail
