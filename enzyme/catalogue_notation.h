#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "enzyme/enzyme.h"

namespace enzsplit {

// A catalogue's notation of an enzyme, read into the model and written from it: the name in
// columns 1-24, the site from column 25 in this format's letters (A C G T, P Q R S V W for IUPAC's
// R Y W S M K, N), with one slash where it cuts the strand it is read on, the other strand being
// cut at the mirror place (MirroredPair).

struct CatalogueSiteResult {
  std::optional<EnzymeSite> site;
  std::string reason;  // when there is no site: "no site", "'X' is no base or ambiguity code ..."
};

// The site of `columns` exactly as they stand: this format's letters in capitals, the first slash
// the cut; anything else, a blank included, is refused. Shown as written.
CatalogueSiteResult ReadCatalogueSite(std::string_view columns);

struct TranslatedSite {
  bool ok = false;
  std::string sequence;     // the catalogue's sequence, with '/' at the cut when one can mark it
  std::string reason;       // why not, when !ok
  bool cutLeftOut = false;  // the source gives a cut this format cannot mark
  // Of those: the top strand's cut lies within the site or on its ends, but the bottom strand's
  // is not at the mirror place a slash would say ("CATCG(-1/-1)", "GGATG(0/4)").
  bool cutNotMirrored = false;
};

// The catalogue's sequence for the sites a source gives: IUPAC's codes in this format's letters,
// and the slash where the site's one cut pair lies within the site or on its ends with the other
// strand cut at the mirror place (IsMirroredPair). Any other pair is left out (`cutLeftOut`): one
// outside the site, one within it cut otherwise ("CATCG(-1/-1)", cut blunt after its fourth
// base, is CATCG), and both pairs of a site cut on both sides. Refused, with a reason: no site
// known ("?"), a reading refused (its reason), several sites, a code with no letter here (B, D, H,
// IUPAC's V), and a sequence that does not fit columns 25-49 with its slash (one cut short too,
// told by its whole length).
TranslatedSite CatalogueSequenceOf(const SiteReading& reading);

struct CatalogueEntry {
  bool ok = false;
  std::string line;             // the name, blanks to column 24, the sequence from column 25
  std::string reason;           // why not, when !ok
  bool cutLeftOut = false;      // written without the cut the source gives
  bool cutNotMirrored = false;  // as TranslatedSite's
};

// The catalogue line for an enzyme named `name` whose sites are `reading`; refused for a name
// longer than the 24 bytes of the name field, with a control character in it (the rule of
// text/control_characters.h) or with two blanks in a row, and for sites CatalogueSequenceOf
// refuses.
CatalogueEntry CatalogueEntryOf(std::string_view name, const SiteReading& reading);

}  // namespace enzsplit
