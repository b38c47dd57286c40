#pragma once

#include <string>
#include <string_view>

#include "rebase/iupac_codes.h"

namespace enzsplit {

// A cut REBASE gives in parentheses, "(x/y)": x bases on the top strand, y on the bottom,
// counted away from the site (before it for a cut written in front, after it for one behind).
struct ParenthesizedCut {
  bool given = false;
  long top = 0;
  long bottom = 0;
};

// Splits REBASE's "(x/y)SEQUENCE(x/y)" into the sequence and its cuts before and after it, either
// or both of them absent. False when the parentheses are not of that form.
bool SplitRebaseCuts(std::string_view rebase, std::string& sequence, ParenthesizedCut& before,
                     ParenthesizedCut& after);

// Whether a site of IUPAC capitals reads the same on the other strand once the N's at its ends
// are set aside ("CASTGNN": CASTG does).
bool CorePalindromic(std::string_view site);

// Where REBASE's caret puts the other strand's cut when the site is cut after `top` of its
// bases: at the mirror place around the site's core (its end N's set aside) when that core is
// palindromic ("CASTGNN^": 2 bases before CASTG), else around the whole site. Counted as `top`,
// in bases from the site's first, along the top strand.
long MirrorOfCut(std::string_view site, long top);

// Whether the pair of cuts after `top` and `bottom` bases of `site` (counted as MirrorOfCut
// counts) is what a catalogue's slash, or REBASE's caret, after `top` bases means: the other
// strand cut at the mirror place. Only such a pair can be written as a slash.
bool IsMirroredPair(std::string_view site, long top, long bottom);

struct TranslatedSite {
  bool ok = false;
  std::string sequence;     // the catalogue's sequence, with '/' at the cut when REBASE marks one
  std::string reason;       // why not, when !ok
  bool cutLeftOut = false;  // REBASE gives a cut this format cannot mark
  // Of those: the top strand's cut lies within the site or on its ends, but the bottom strand's
  // is not at the mirror place a slash would say ("CATCG(-1/-1)", "GGATG(0/4)").
  bool cutNotMirrored = false;
};

// Turns a REBASE recognition sequence (<3>) into this catalogue's: '^' marks the cut and becomes
// '/' (a caret, as a slash, cuts the other strand at the mirror place). A cut in parentheses
// counts bases from the site's end: "SITE(x/y)" cuts the top strand x bases after the site's
// last base and the bottom strand y, "(x/y)SITE" x and y bases before its first. The slash goes
// where the top strand's cut falls within the site or on its ends (a negative or zero x) when
// the bottom strand's is at the mirror place ("CCGC(-3/-1)" is C/CGC); otherwise the site is
// written without its cut ("CATCG(-1/-1)", cut blunt after its fourth base, is CATCG), as it is
// for a cut outside the site and for a site cut on both sides. The IUPAC codes are translated.
// Refused, with a reason: an unknown site ("?"), several sites, a code with no letter here,
// anything else that is no base, and a sequence that does not fit columns 25-49 with its slash.
// `wholeLength`, when larger than `rebase`, is the length of a site of which only the start was
// kept: it cannot fit, and the refusal says how long it is.
TranslatedSite TranslateRebaseSite(std::string_view rebase, std::size_t wholeLength = 0);

struct CatalogueEntry {
  bool ok = false;
  std::string line;             // the name, blanks to column 24, the sequence from column 25
  std::string reason;           // why not, when !ok
  bool cutLeftOut = false;      // written without the cut REBASE gives
  bool cutNotMirrored = false;  // as TranslatedSite's
};

// The catalogue line for an enzyme named `name` with the REBASE site `rebaseSite` (of
// `wholeLength`, as for TranslateRebaseSite); refused for a name longer than the 24 bytes of the
// name field or with a control character in it (the rule of text/control_characters.h), and for
// a site TranslateRebaseSite refuses.
CatalogueEntry MakeCatalogueEntry(std::string_view name, std::string_view rebaseSite,
                                  std::size_t wholeLength = 0);

}  // namespace enzsplit
