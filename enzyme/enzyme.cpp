/*
 * Builds a site from its letters and works out its symmetry and mirrored cuts. CorePalindromic and
 * MirrorOfCut take the same core from CoreOf, so the symmetry test and the mirroring share one
 * centre. IsMirroredPair accepts whatever MirroredPair makes, as both rest on MirrorOfCut.
 */
#include "enzyme/enzyme.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "enzyme/iupac_codes.h"

namespace enzsplit {
namespace {

// The offsets of a site's core: the N's at its ends set aside (the whole site when it is all N).
std::pair<long, long> CoreOf(std::string_view site) {
  const std::size_t first = site.find_first_not_of('N');
  if (first == std::string_view::npos) return {0, static_cast<long>(site.size())};
  return {static_cast<long>(first), static_cast<long>(site.find_last_not_of('N') + 1)};
}

}  // namespace

bool MakeSite(std::string_view letters, std::span<const CutPair> pairs, std::string shown,
              EnzymeSite& site, std::string& reason) {
  // On a refused letter the site keeps the letters before it, so only a true result makes it
  // usable.
  site = {};
  for (char letter : letters) {
    const char capital = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (FindIupacLetter(capital) == nullptr) {
      reason = NamedLetter(letter) + " in the site is no base";
      return false;
    }
    site.bases += capital;
  }
  if (site.bases.empty()) {
    reason = "no recognition sequence";
    return false;
  }
  // The smaller count keeps first() within the span and the writes within the array; pairs past
  // the second are dropped.
  for (const CutPair& pair : pairs.first(std::min(pairs.size(), site.pairs.size()))) {
    site.pairs[site.pairCount++] = pair;
  }
  site.palindromic = CorePalindromic(site.bases);
  site.shown = std::move(shown);
  return true;
}

bool CorePalindromic(std::string_view site) {
  const auto [first, last] = CoreOf(site);
  // An odd core's middle letter meets itself: S passes in CASTG, being its own complement, while A
  // would fail.
  for (long k = first, other = last - 1; k < last; ++k, --other) {
    const char complement = IupacComplementOf(site[static_cast<std::size_t>(other)]);
    if (complement == 0 || site[static_cast<std::size_t>(k)] != complement) return false;
  }
  return true;
}

long MirrorOfCut(std::string_view site, long top) {
  if (!CorePalindromic(site)) return static_cast<long>(site.size()) - top;
  const auto [first, last] = CoreOf(site);
  // GAATTC cut after 1 gives 0 + 6 - 1 = 5; CASTGNN cut after 7 gives 0 + 5 - 7 = -2.
  return first + last - top;
}

CutPair MirroredPair(std::string_view site, long top) {
  return {top, MirrorOfCut(site, top)};
}

bool IsMirroredPair(std::string_view site, long top, long bottom) {
  return bottom == MirrorOfCut(site, top);
}

std::string NamedLetter(char letter) {
  if (letter == ' ') return "a blank";
  // Without the cast, a UTF-8 byte would be negative where char is signed and pass for a control
  // character.
  if (static_cast<unsigned char>(letter) < 0x20 || letter == 0x7f) return "a control character";
  return std::string("'") + letter + "'";
}

}  // namespace enzsplit
