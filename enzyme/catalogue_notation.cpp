#include "enzyme/catalogue_notation.h"

#include <utility>

#include "enzyme/iupac_codes.h"
#include "text/control_characters.h"

namespace enzsplit {
namespace {

// Columns 25-49: a sequence with its slash may be at most this long.
constexpr std::size_t kMaxWrittenLength = 25;
// Columns 1-24.
constexpr std::size_t kNameColumns = 24;

TranslatedSite Refused(std::string reason) {
  return {false, {}, std::move(reason)};
}

TranslatedSite TooLong(std::size_t length) {
  return Refused("site does not fit columns 25-49 (" + std::to_string(length) + " characters)");
}

// IUPAC's letter for a letter of this catalogue's code (capital), or 0 for none.
char IupacOfCatalogueLetter(char letter) {
  for (const IupacLetter& row : kIupacLetters) {
    if (row.here == letter) return row.letter;
  }
  return 0;
}

// Where the slash goes in a site's sequence: the number of bases before the top strand's cut, or
// -1 when no slash can say the site's cut: no cut known, a cut outside the site, the bottom
// strand's cut not at the mirror place (`notMirrored` then), and the two pairs of a site cut on
// both sides.
long SlashOf(const EnzymeSite& site, bool& notMirrored) {
  notMirrored = false;
  if (site.pairCount != 1) return -1;
  const CutPair& pair = site.pairs[0];
  if (pair.top < 0 || pair.top > static_cast<long>(site.bases.size())) return -1;
  notMirrored = !IsMirroredPair(site.bases, pair.top, pair.bottom);
  return notMirrored ? -1 : pair.top;
}

}  // namespace

CatalogueSiteResult ReadCatalogueSite(std::string_view columns) {
  std::string bases;
  std::optional<long> slash;
  for (char letter : columns) {
    if (letter == '/' && !slash) {
      slash = static_cast<long>(bases.size());
      continue;
    }
    const char iupac = IupacOfCatalogueLetter(letter);
    if (iupac == 0) {
      return {std::nullopt,
              NamedLetter(letter) + " is no base or ambiguity code of this catalogue"};
    }
    bases += iupac;
  }
  if (bases.empty()) return {std::nullopt, "no site"};
  CatalogueSiteResult result{EnzymeSite{}, {}};
  const CutPair pair = MirroredPair(bases, slash.value_or(0));
  MakeSite(bases, std::span(&pair, slash ? 1 : 0), std::string(columns), *result.site,
           result.reason);
  return result;
}

TranslatedSite CatalogueSequenceOf(const SiteReading& reading) {
  switch (reading.outcome) {
    case SiteReading::Outcome::CutShort:
      return TooLong(reading.length);
    case SiteReading::Outcome::Unknown:
      return Refused("unknown site (?)");
    case SiteReading::Outcome::Refused:
      return Refused(reading.reason);
    case SiteReading::Outcome::Sites:
      break;
  }
  if (reading.sites.size() != 1) return Refused("more than one site");
  const EnzymeSite& site = reading.sites.front();
  TranslatedSite translated{true, {}, {}};
  for (char base : site.bases) {
    if (const char code = CatalogueCodeOf(base)) {
      translated.sequence += code;
    } else {
      return Refused(std::string("IUPAC ") + base + " (" + UncodedMeaning(base) +
                     ") has no code here");
    }
  }
  const long slash = SlashOf(site, translated.cutNotMirrored);
  if (slash >= 0) translated.sequence.insert(static_cast<std::size_t>(slash), 1, '/');
  translated.cutLeftOut = slash < 0 && site.cutKnown();
  if (translated.sequence.size() > kMaxWrittenLength) return TooLong(translated.sequence.size());
  return translated;
}

CatalogueEntry CatalogueEntryOf(std::string_view name, const SiteReading& reading) {
  // Columns are bytes: a name of UTF-8 letters may take more columns than it has letters.
  if (name.size() > kNameColumns) {
    return {false,
            {},
            "name longer than the 24 columns of the name field (" + std::to_string(name.size()) +
                " bytes)"};
  }
  if (FindControlCharacter(name) != std::string_view::npos) {
    return {false, {}, "a tab or control character in the name"};
  }
  // A run of blanks inside the name field is where a reader of the format (check, a person)
  // takes a shorter name to end and the site to begin.
  if (name.find("  ") != std::string_view::npos) {
    return {false, {}, "two blanks in a row in the name (read as where its site begins)"};
  }
  TranslatedSite site = CatalogueSequenceOf(reading);
  if (!site.ok) return {false, {}, std::move(site.reason)};
  std::string line(name);
  line.resize(kNameColumns, ' ');
  return {true, line + site.sequence, {}, site.cutLeftOut, site.cutNotMirrored};
}

}  // namespace enzsplit
