#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace enzsplit {

// A base of a site or of a sequence as a set of the four bases, one bit each: A 1, C 2, G 4,
// T 8. A site position matches a sequence base when their sets share a bit; a sequence base
// other than A, C, G and T (N, IUPAC's codes) is the empty set and matches nothing.
using BaseSet = std::uint8_t;

// The set a catalogue site letter stands for (A C G T, P Q R S V W N, either case); 0 for any
// other letter.
BaseSet BaseSetOfSiteLetter(char letter);
// The set a sequence letter stands for: A, C, G or T in either case; 0 for anything else.
BaseSet BaseSetOfSequenceLetter(char letter);
// The set of the complementary bases.
BaseSet ComplementSet(BaseSet set);

// An enzyme as a catalogue line gives it for mapping: its name, its site as the line writes it
// (with the slash) and what that means.
struct EnzymeSite {
  std::string name;                // columns 1-24, the blanks after it removed
  std::string shown;               // the site as the line writes it, slash kept
  std::string bases;               // the site without the slash, in capitals
  std::optional<std::size_t> cut;  // bases of the site before the slash; none without one
  bool palindromic = false;        // the site reads the same on the other strand
};

// What a catalogue line gives for mapping, or why it cannot be mapped.
struct SiteOfLineResult {
  std::optional<EnzymeSite> site;
  std::string reason;  // when there is no site: "no site", "'X' is no base or ambiguity code ..."
};

// The enzyme `name` whose site columns (25-49, as a catalogue line holds them) are `columns`:
// this catalogue's letters in capitals, the first slash the cut, blanks after it only.
SiteOfLineResult SiteOfText(std::string_view name, std::string_view columns);

}  // namespace enzsplit
