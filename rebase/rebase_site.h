#pragma once

#include <span>
#include <string>
#include <string_view>

#include "enzyme/catalogue_notation.h"
#include "enzyme/enzyme.h"

namespace enzsplit {

// REBASE's site notation (a withrefm file's <3>) read into the enzyme model, and written from it.

// The sites of REBASE's notation: IUPAC's letters in either case, '^' a cut within the site or on
// its ends (the other strand at the mirror place), "(x/y)" before or after the site a pair of
// cuts outside it (x bases on the top strand and y on the bottom, counted away from the site:
// "SITE(x/y)" cuts x bases after its last base, "(x/y)SITE" x before its first), commas between
// several sites. No site is known for a "?". CutShort when `wholeLength` is larger than the text,
// of which only the start was kept. Refused, with a reason: parentheses not of that form, or whose
// numbers are not whole numbers as ReadWholeNumber reads them ("(+1/ 5)", "(/5)"); a cut farther
// than kFarthestCut; a second caret; a caret and parentheses together ("G^AATTC(1/5)"); a letter
// that is no IUPAC code; a site without letters.
SiteReading ReadRebaseSite(std::string_view notation, std::size_t wholeLength = 0);

// REBASE's notation of a site of `bases` (capitals) cut at `pairs`: one pair within the site or
// on its ends with the other strand at the mirror place is a caret ("G^AATTC", "^CCWGG",
// "CATG^"); any other single pair is in parentheses beyond the end it lies past, or after the
// site for one within it ("GGTCTC(1/5)", "(8/13)SITE", "CATCG(-1/-1)"); two pairs stand before
// and after it ("(10/15)SITE(12/7)"); no pair is the bare site.
std::string RebaseNotationOf(std::string_view bases, std::span<const CutPair> pairs);

// The catalogue's sequence for a REBASE site, read once (ReadRebaseSite) and written as
// CatalogueSequenceOf writes it; for a site text that no record holds, as check finds one pasted
// into a catalogue.
TranslatedSite TranslateRebaseSite(std::string_view rebase, std::size_t wholeLength = 0);

// The catalogue line for an enzyme named `name` with the REBASE site `rebaseSite`, as
// CatalogueEntryOf writes it.
CatalogueEntry MakeCatalogueEntry(std::string_view name, std::string_view rebaseSite,
                                  std::size_t wholeLength = 0);

}  // namespace enzsplit
