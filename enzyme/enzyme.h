#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace enzsplit {

// One model of an enzyme, whatever source gives it: a catalogue line, a withrefm record or an
// EMBOSS pattern line is read into it once, and every use takes it from there: import writes the
// catalogue's notation from it, map searches its sites and cuts, check compares two of them.

// Where one break of an enzyme falls, measured from its site as the site is written (5' to 3'):
// the top strand is cut after `top` bases of the site, the bottom strand after `bottom`, both
// counted along the top strand from the site's first base. Zero is just before the site; a
// negative number lies before it, one past its length after it.
struct CutPair {
  long top = 0;
  long bottom = 0;
  bool operator==(const CutPair&) const = default;
};

// How far from its site a cut may lie, in bases, in every source: REBASE's farthest cuts are
// tens of bases away, and the bound keeps a number from overflowing the positions it is added to.
inline constexpr long kFarthestCut = 10000;

// A recognition site: its bases in IUPAC's code and the breaks it makes, none when its cut is not
// known, two for an enzyme that cuts on both sides.
struct EnzymeSite {
  std::string shown;  // the site as its source writes it ("G/AATTC", "GGTCTC(1/5)"), to show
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

// The enzyme: its name, the sites it recognizes (REBASE gives a few enzymes two) and what REBASE
// says of it.
struct Enzyme {
  std::string name;
  std::vector<EnzymeSite> sites;
  std::string suppliers;    // REBASE's supplier letters; none for a catalogue's enzyme
  std::string methylation;  // REBASE's methylation field
};

// What a source says of an enzyme's sites: the sites, that no site is known (REBASE's "?"), that
// only the start of a longer text was kept (`length` long), or why it cannot be read.
struct SiteReading {
  enum class Outcome { Sites, Unknown, CutShort, Refused };
  Outcome outcome = Outcome::Refused;
  std::vector<EnzymeSite> sites;  // when Sites: one or more
  std::string reason;             // when Refused
  std::size_t length = 0;         // when CutShort
};

// The site of IUPAC letters `letters` (either case) cutting at `pairs` (two at most), shown as
// `shown`; false, with `reason`, for a letter that is no IUPAC code and for no letters at all.
bool MakeSite(std::string_view letters, std::span<const CutPair> pairs, std::string shown,
              EnzymeSite& site, std::string& reason);

// Whether a site of IUPAC capitals reads the same on the other strand once the N's at its ends
// are set aside ("CASTGNN": CASTG does).
bool CorePalindromic(std::string_view site);

// Where a cut after `top` of a site's bases puts the other strand's cut when that strand is cut
// at the mirror place, as REBASE's caret and a catalogue's slash mean: around the site's core
// (its end N's set aside) when that core is palindromic ("CASTGNN^": 2 bases before CASTG), else
// around the whole site. Counted as `top`, in bases from the site's first, along the top strand.
long MirrorOfCut(std::string_view site, long top);

// The pair a cut after `top` bases of `site` makes with the other strand cut at the mirror place.
CutPair MirroredPair(std::string_view site, long top);

// Whether the pair of cuts after `top` and `bottom` bases of `site` (counted as MirrorOfCut
// counts) is what a catalogue's slash, or REBASE's caret, after `top` bases means: the other
// strand cut at the mirror place. Only such a pair can be written as a slash.
bool IsMirroredPair(std::string_view site, long top, long bottom);

// "'X'", "a blank" or "a control character": a letter named in a reason.
std::string NamedLetter(char letter);

}  // namespace enzsplit
