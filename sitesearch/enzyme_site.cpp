#include "sitesearch/enzyme_site.h"

#include <cctype>

#include "enzyme/iupac_codes.h"

namespace enzsplit {
namespace {

constexpr BaseSet kA = 1, kC = 2, kG = 4, kT = 8;

}  // namespace

BaseSet BaseSetOfIupacLetter(char letter) {
  const IupacLetter* row =
      FindIupacLetter(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
  if (row == nullptr) return 0;
  BaseSet set = 0;
  for (char base : row->bases) set |= BaseSetOfSequenceLetter(base);
  return set;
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

}  // namespace enzsplit
