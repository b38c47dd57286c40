#pragma once

#include <string>
#include <string_view>

#include "text/listed.h"

namespace enzsplit {

// IUPAC's nucleotide codes and what this catalogue's format makes of them: the one table of
// them, read by the enzyme model (its sites are in IUPAC's code), the catalogue's notation, the
// site search's base sets and the check's advice.
struct IupacLetter {
  char letter;             // IUPAC's
  std::string_view bases;  // what it stands for
  char here;               // the letter this format has for those bases, or 0 when it has none
  char complement;         // IUPAC's letter for the complementary bases
};

inline constexpr IupacLetter kIupacLetters[] = {
    {'A', "A", 'A', 'T'},  {'C', "C", 'C', 'G'},  {'G', "G", 'G', 'C'},    {'T', "T", 'T', 'A'},
    {'R', "AG", 'P', 'Y'}, {'Y', "CT", 'Q', 'R'}, {'W', "AT", 'R', 'W'},   {'S', "CG", 'S', 'S'},
    {'M', "AC", 'V', 'K'}, {'K', "GT", 'W', 'M'}, {'B', "CGT", 0, 'V'},    {'D', "AGT", 0, 'H'},
    {'H', "ACT", 0, 'D'},  {'V', "ACG", 0, 'B'},  {'N', "ACGT", 'N', 'N'},
};

// The row of an IUPAC letter (capital), or null.
constexpr const IupacLetter* FindIupacLetter(char letter) {
  for (const IupacLetter& row : kIupacLetters) {
    if (row.letter == letter) return &row;
  }
  return nullptr;
}

// This catalogue's letter for an IUPAC code, or 0 where it has none. A C G T N stay; R (A or G)
// is P, Y (C or T) is Q, W (A or T) is R, S stays, M (A or C) is V, K (G or T) is W. B, D, H and
// IUPAC's V (three bases each) have no code here.
constexpr char CatalogueCodeOf(char iupac) {
  const IupacLetter* row = FindIupacLetter(iupac);
  return row != nullptr ? row->here : 0;
}

// The complement of an IUPAC letter, read as IUPAC; 0 for anything else.
constexpr char IupacComplementOf(char iupac) {
  const IupacLetter* row = FindIupacLetter(iupac);
  return row != nullptr ? row->complement : 0;
}

// What an IUPAC letter that has no code here stands for ("C, G or T" for B); "" for every other.
inline std::string UncodedMeaning(char iupac) {
  const IupacLetter* row = FindIupacLetter(iupac);
  if (row == nullptr || row->here != 0) return {};
  // "A, G or T"
  return Listed(row->bases, "or", [](char base) { return std::string(1, base); });
}

}  // namespace enzsplit
