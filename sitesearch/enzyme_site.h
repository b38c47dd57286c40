#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace enzsplit {

// A base of a site or of a sequence as a set of the four bases, one bit each: A 1, C 2, G 4,
// T 8. A site position matches a sequence base when their sets share a bit; a sequence base
// other than A, C, G and T (N, IUPAC's codes) is the empty set and matches nothing.
using BaseSet = std::uint8_t;

// The set an IUPAC letter stands for (A C G T R Y W S M K B D H V N, either case); 0 for any
// other letter.
BaseSet BaseSetOfIupacLetter(char letter);
// The set a sequence letter stands for: A, C, G or T in either case; 0 for anything else.
BaseSet BaseSetOfSequenceLetter(char letter);
// The set of the complementary bases.
BaseSet ComplementSet(BaseSet set);

// Where one break of an enzyme falls, measured from its site as the site is written (5' to 3'):
// the top strand is cut after `top` bases of the site, the bottom strand after `bottom`, both
// counted along the top strand from the site's first base. Zero is just before the site; a
// negative number lies before it, one past its length after it.
struct CutPair {
  long top = 0;
  long bottom = 0;
  bool operator==(const CutPair&) const = default;
};

// A recognition site for mapping: how it is written, its bases in IUPAC's code and the breaks
// it makes, none when its cut is not known, two for an enzyme that cuts on both sides.
struct EnzymeSite {
  std::string name;
  std::string shown;  // the site as its source writes it ("G/AATTC", "GGTCTC(1/5)")
  std::string bases;  // IUPAC's capitals, whatever code the source writes
  std::array<CutPair, 2> pairs{};
  std::size_t pairCount = 0;
  // The site reads the same on the other strand once the N's at its ends are set aside: one hit
  // a place, read on the top strand; on the bottom one only where N's at one end alone keep the
  // top strand's reading from lying whole within the bases (near a linear end, or by a letter
  // that is no base), as both readings make the same break.
  bool palindromic = false;

  bool cutKnown() const { return pairCount > 0; }
};

// The break that a cut after `top` bases of `bases` makes when the other strand is cut at the
// mirror place: around the site's core (its N's at either end set aside) when that core is
// palindromic, as REBASE's caret means ("CASTGNN^": the bottom strand 2 bases before CASTG),
// else around the whole site.
CutPair MirroredPair(std::string_view bases, long top);

// What a site's source gives for mapping, or why it cannot be mapped.
struct SiteOfLineResult {
  std::optional<EnzymeSite> site;
  std::string reason;  // when there is no site: "no site", "'X' is no base or ambiguity code ..."
};

// The enzyme `name` whose site columns (25-49, as a catalogue line holds them) are `columns`:
// this catalogue's letters (P Q R S V W N) in capitals, the first slash the cut, blanks after it
// only. The slash cuts the strand the site is read on; the other strand is cut at the mirror
// place.
SiteOfLineResult SiteOfText(std::string_view name, std::string_view columns);

// The sites of a REBASE recognition sequence (a withrefm file's <3>, or EMBOSS's pattern as
// written in that notation): IUPAC's letters, '^' a cut within the site or on its ends (the
// other strand at the mirror place), "(x/y)" before or after the site a pair of cuts outside it,
// commas between several sites; a bare site has no cut known. Empty, with `reason`, for "?" (no
// site known) and for anything else that is not of that form.
std::vector<EnzymeSite> SitesOfRebase(std::string_view name, std::string_view notation,
                                      std::string& reason);

}  // namespace enzsplit
