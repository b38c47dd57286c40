#include "rebase/rebase_site.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "enzyme/whole_number.h"

namespace enzsplit {
namespace {

// A cut REBASE gives in parentheses, "(x/y)": x bases on the top strand, y on the bottom,
// counted away from the site (before it for a cut written in front, after it for one behind).
struct ParenthesizedCut {
  bool given = false;
  long top = 0;
  long bottom = 0;
};

constexpr std::string_view kNotParenthesizedCut =
    "a cut in parentheses that is not (N/N) before or after the site";

// Reads "(x/y)" into `cut`; false when it is not of that form.
bool ReadCut(std::string_view text, ParenthesizedCut& cut) {
  if (!text.starts_with('(') || !text.ends_with(')')) return false;
  const std::string_view inside = text.substr(1, text.size() - 2);
  const std::size_t slash = inside.find('/');
  if (slash == std::string_view::npos) return false;
  cut.given = ReadWholeNumber(inside.substr(0, slash), cut.top) &&
              ReadWholeNumber(inside.substr(slash + 1), cut.bottom);
  return cut.given;
}

// Splits "(x/y)SEQUENCE(x/y)" into the sequence and its cuts before and after it, either or both
// of them absent. False when the parentheses are not of that form.
bool SplitCuts(std::string_view rebase, std::string_view& sequence, ParenthesizedCut& before,
               ParenthesizedCut& after) {
  if (rebase.starts_with('(')) {
    const std::size_t close = rebase.find(')');
    if (close == std::string_view::npos || !ReadCut(rebase.substr(0, close + 1), before)) {
      return false;
    }
    rebase.remove_prefix(close + 1);
  }
  if (const std::size_t open = rebase.find('('); open != std::string_view::npos) {
    if (!rebase.ends_with(')') || !ReadCut(rebase.substr(open), after)) return false;
    rebase = rebase.substr(0, open);
  }
  if (rebase.find_first_of("()") != std::string_view::npos) return false;
  sequence = rebase;
  return true;
}

bool Farther(long bases) {
  return bases < -kFarthestCut || bases > kFarthestCut;
}

bool Farther(const ParenthesizedCut& cut) {
  return cut.given && (Farther(cut.top) || Farther(cut.bottom));
}

// One site of the notation (no commas): false, with `reason`, when it is not one.
bool ReadOneSite(std::string_view written, EnzymeSite& site, std::string& reason) {
  std::string_view sequence;
  ParenthesizedCut before, after;
  if (!SplitCuts(written, sequence, before, after)) {
    reason = kNotParenthesizedCut;
    return false;
  }
  std::string letters;
  std::optional<long> caret;
  for (char letter : sequence) {
    if (letter != '^') {
      letters += letter;
    } else if (caret) {
      reason = "more than one cut mark (^)";
      return false;
    } else {
      caret = static_cast<long>(letters.size());
    }
  }
  if (!MakeSite(letters, {}, std::string(written), site, reason)) return false;
  if (caret && (before.given || after.given)) {
    reason = "both a cut mark (^) and a cut in parentheses";
    return false;
  }
  if (Farther(before) || Farther(after)) {
    reason = "a cut farther than " + std::to_string(kFarthestCut) + " bases from the site";
    return false;
  }
  const long length = static_cast<long>(site.bases.size());
  if (caret) site.pairs[site.pairCount++] = MirroredPair(site.bases, *caret);
  if (before.given) site.pairs[site.pairCount++] = {-before.top, -before.bottom};
  if (after.given) site.pairs[site.pairCount++] = {length + after.top, length + after.bottom};
  return true;
}

SiteReading Refused(std::string reason) {
  SiteReading reading;
  reading.outcome = SiteReading::Outcome::Refused;
  reading.reason = std::move(reason);
  return reading;
}

}  // namespace

SiteReading ReadRebaseSite(std::string_view notation, std::size_t wholeLength) {
  SiteReading reading;
  if (wholeLength > notation.size()) {
    reading.outcome = SiteReading::Outcome::CutShort;
    reading.length = wholeLength;
    return reading;
  }
  if (notation.find('?') != std::string_view::npos) {
    reading.outcome = SiteReading::Outcome::Unknown;
    return reading;
  }
  for (std::size_t from = 0; from <= notation.size();) {
    const std::size_t comma = std::min(notation.find(',', from), notation.size());
    std::string reason;
    if (!ReadOneSite(notation.substr(from, comma - from), reading.sites.emplace_back(), reason)) {
      return Refused(std::move(reason));
    }
    from = comma + 1;
  }
  reading.outcome = SiteReading::Outcome::Sites;
  return reading;
}

std::string RebaseNotationOf(std::string_view bases, std::span<const CutPair> pairs) {
  const long length = static_cast<long>(bases.size());
  // "(x/y)": bases from the site's first base back, or from its last one on.
  const auto parenthesized = [&](const CutPair& pair, bool before) {
    const long x = before ? -pair.top : pair.top - length;
    const long y = before ? -pair.bottom : pair.bottom - length;
    // Appended piece by piece: GCC 12 at -O3 takes "(" + std::to_string(x) for an overlapping
    // copy (-Wrestrict).
    std::string cut = "(";
    cut += std::to_string(x);
    cut += '/';
    cut += std::to_string(y);
    cut += ')';
    return cut;
  };
  std::string site(bases);
  if (pairs.size() == 1) {
    // A caret means the other strand is cut at the mirror place: a pair within the site that is
    // cut otherwise (CdiI, CATCG blunt after its fourth base) is written in parentheses, counted
    // from the site's end as REBASE writes such a pair ("CATCG(-1/-1)").
    const CutPair& pair = pairs[0];
    if (pair.top >= 0 && pair.top <= length && IsMirroredPair(bases, pair.top, pair.bottom)) {
      return site.insert(static_cast<std::size_t>(pair.top), 1, '^');
    }
    return pair.top < 0 ? parenthesized(pair, true) + site : site + parenthesized(pair, false);
  }
  if (pairs.size() == 2)
    return parenthesized(pairs[0], true) + site + parenthesized(pairs[1], false);
  return site;
}

TranslatedSite TranslateRebaseSite(std::string_view rebase, std::size_t wholeLength) {
  return CatalogueSequenceOf(ReadRebaseSite(rebase, wholeLength));
}

CatalogueEntry MakeCatalogueEntry(std::string_view name, std::string_view rebaseSite,
                                  std::size_t wholeLength) {
  return CatalogueEntryOf(name, ReadRebaseSite(rebaseSite, wholeLength));
}

}  // namespace enzsplit
