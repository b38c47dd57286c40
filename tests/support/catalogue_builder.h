#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "catalogue/enzyme_catalogue.h"
#include "catalogue/load_catalogue.h"

namespace enzsplit::testing {

// A catalogue holding `lines` in the given order, each with the site the loader would derive.
inline EnzymeCatalogue MakeCatalogue(std::initializer_list<std::string_view> lines) {
  EnzymeCatalogue catalogue;
  for (std::string_view line : lines) {
    catalogue.lines[catalogue.count].Assign(line);
    catalogue.sites[catalogue.count] = SiteOfLine(line);
    ++catalogue.count;
  }
  return catalogue;
}

// An enzyme line: the name padded with blanks to column 24, then the sequence.
// "E17" for ("E", 17). Built by appending: GCC 12 warns (-Wrestrict, wrongly) on
// "literal" + std::string&& once inlined.
inline std::string Numbered(std::string_view prefix, long number) {
  std::string text(prefix);
  text += std::to_string(number);
  return text;
}

inline std::string EnzymeLine(std::string_view name, std::string_view sequence) {
  std::string line(name);
  line.resize(24, ' ');
  line += sequence;
  return line;
}

}  // namespace enzsplit::testing
