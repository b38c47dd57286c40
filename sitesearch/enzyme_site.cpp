#include "sitesearch/enzyme_site.h"

#include <cctype>

namespace enzsplit {
namespace {

constexpr BaseSet kA = 1, kC = 2, kG = 4, kT = 8;

// The site columns hold 25 bases; a slash among them makes the 26th column part of the site.
constexpr std::size_t kSiteBases = 25;
constexpr std::size_t kNameColumns = 24;

}  // namespace

BaseSet BaseSetOfSiteLetter(char letter) {
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'A':
      return kA;
    case 'C':
      return kC;
    case 'G':
      return kG;
    case 'T':
      return kT;
    case 'P':
      return kA | kG;
    case 'Q':
      return kC | kT;
    case 'R':
      return kA | kT;
    case 'S':
      return kC | kG;
    case 'V':
      return kA | kC;
    case 'W':
      return kG | kT;
    case 'N':
      return kA | kC | kG | kT;
    default:
      return 0;
  }
}

BaseSet BaseSetOfSequenceLetter(char letter) {
  switch (letter) {
    case 'A':
    case 'a':
      return kA;
    case 'C':
    case 'c':
      return kC;
    case 'G':
    case 'g':
      return kG;
    case 'T':
    case 't':
      return kT;
    default:
      return 0;
  }
}

BaseSet ComplementSet(BaseSet set) {
  return static_cast<BaseSet>(((set & kA) ? kT : 0) | ((set & kT) ? kA : 0) |
                              ((set & kC) ? kG : 0) | ((set & kG) ? kC : 0));
}

SiteOfLineResult MapSiteOfLine(std::string_view line) {
  std::string_view name = line.substr(0, std::min(line.size(), kNameColumns));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  EnzymeSite site;
  site.name = std::string(name);
  const std::string_view columns =
      line.size() > kNameColumns ? line.substr(kNameColumns) : std::string_view{};
  for (char letter : columns) {
    if (letter == ' ' || letter == '\t') break;
    if (letter == '/' && !site.cut) {
      site.cut = site.bases.size();
      site.shown += letter;
      continue;
    }
    if (site.bases.size() == kSiteBases) break;
    if (BaseSetOfSiteLetter(letter) == 0) {
      std::string shown(1, letter);
      if (static_cast<unsigned char>(letter) < 0x20 || letter == 0x7f)
        shown = "a control character";
      else
        shown = "'" + shown + "'";
      return {std::nullopt, shown + " is no base or ambiguity code of this catalogue"};
    }
    site.shown += letter;
    site.bases += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  }
  if (site.bases.empty()) return {std::nullopt, "no site"};
  site.palindromic = true;
  const std::size_t length = site.bases.size();
  for (std::size_t k = 0; k < length; ++k) {
    if (BaseSetOfSiteLetter(site.bases[k]) !=
        ComplementSet(BaseSetOfSiteLetter(site.bases[length - 1 - k]))) {
      site.palindromic = false;
    }
  }
  return {std::move(site), ""};
}

}  // namespace enzsplit
