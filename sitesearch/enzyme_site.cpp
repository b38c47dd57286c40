#include "sitesearch/enzyme_site.h"

#include <cctype>

namespace enzsplit {
namespace {

constexpr BaseSet kA = 1, kC = 2, kG = 4, kT = 8;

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

SiteOfLineResult SiteOfText(std::string_view name, std::string_view columns) {
  EnzymeSite site;
  site.name = std::string(name);
  const std::size_t end = columns.find_last_not_of(' ');
  columns = end == std::string_view::npos ? std::string_view() : columns.substr(0, end + 1);
  for (char letter : columns) {
    if (letter == '/' && !site.cut) {
      site.cut = site.bases.size();
      site.shown += letter;
      continue;
    }
    if (BaseSetOfSiteLetter(letter) == 0 || (letter >= 'a' && letter <= 'z')) {
      std::string shown(1, '\'');
      shown += letter;
      shown += '\'';
      if (letter == ' ') shown = "a blank";
      if (static_cast<unsigned char>(letter) < 0x20 || letter == 0x7f)
        shown = "a control character";
      return {std::nullopt, shown + " is no base or ambiguity code of this catalogue"};
    }
    site.shown += letter;
    site.bases += letter;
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
