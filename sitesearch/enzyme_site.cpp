#include "sitesearch/enzyme_site.h"

#include <cctype>

#include "rebase/iupac_codes.h"
#include "rebase/rebase_site.h"

namespace enzsplit {
namespace {

constexpr BaseSet kA = 1, kC = 2, kG = 4, kT = 8;

// IUPAC's letter for a letter of this catalogue's code (capital), or 0 for none.
char IupacOfCatalogueLetter(char letter) {
  for (const IupacLetter& row : kIupacLetters) {
    if (row.here == letter) return row.letter;
  }
  return 0;
}

// "'X'", "a blank" or "a control character": a letter named in a reason.
std::string Named(char letter) {
  if (letter == ' ') return "a blank";
  if (static_cast<unsigned char>(letter) < 0x20 || letter == 0x7f) return "a control character";
  return std::string("'") + letter + "'";
}

}  // namespace

BaseSet BaseSetOfIupacLetter(char letter) {
  const IupacLetter* row =
      FindIupacLetter(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
  if (row == nullptr) return 0;
  BaseSet set = 0;
  for (char base : row->bases) set |= BaseSetOfSequenceLetter(base);
  return set;
}

BaseSet BaseSetOfSequenceLetter(char letter) {
  switch (letter) {
    case 'A':
    case 'a':
      return kA;
    case 'C':
    case 'c':
      return kC;
    case 'G':
    case 'g':
      return kG;
    case 'T':
    case 't':
      return kT;
    default:
      return 0;
  }
}

BaseSet ComplementSet(BaseSet set) {
  return static_cast<BaseSet>(((set & kA) ? kT : 0) | ((set & kT) ? kA : 0) |
                              ((set & kC) ? kG : 0) | ((set & kG) ? kC : 0));
}

CutPair MirroredPair(std::string_view bases, long top) {
  return {top, MirrorOfCut(bases, top)};
}

SiteOfLineResult SiteOfText(std::string_view name, std::string_view columns) {
  EnzymeSite site;
  site.name = std::string(name);
  const std::size_t end = columns.find_last_not_of(' ');
  columns = end == std::string_view::npos ? std::string_view() : columns.substr(0, end + 1);
  std::optional<long> slash;
  for (char letter : columns) {
    if (letter == '/' && !slash) {
      slash = static_cast<long>(site.bases.size());
      site.shown += letter;
      continue;
    }
    const char iupac = IupacOfCatalogueLetter(letter);
    if (iupac == 0) {
      return {std::nullopt, Named(letter) + " is no base or ambiguity code of this catalogue"};
    }
    site.shown += letter;
    site.bases += iupac;
  }
  if (site.bases.empty()) return {std::nullopt, "no site"};
  site.palindromic = CorePalindromic(site.bases);
  if (slash) {
    site.pairs[0] = MirroredPair(site.bases, *slash);
    site.pairCount = 1;
  }
  return {std::move(site), ""};
}

std::vector<EnzymeSite> SitesOfRebase(std::string_view name, std::string_view notation,
                                      std::string& reason) {
  std::vector<EnzymeSite> sites;
  if (notation.find('?') != std::string_view::npos) {
    reason = "no site known (?)";
    return {};
  }
  for (std::size_t from = 0; from <= notation.size();) {
    const std::size_t comma = std::min(notation.find(',', from), notation.size());
    const std::string_view written = notation.substr(from, comma - from);
    from = comma + 1;
    std::string sequence;
    ParenthesizedCut before, after;
    if (!SplitRebaseCuts(written, sequence, before, after)) {
      reason = "a cut in parentheses that is not (N/N) before or after the site";
      return {};
    }
    EnzymeSite site;
    site.name = std::string(name);
    site.shown = std::string(written);
    std::optional<long> caret;
    for (char letter : sequence) {
      const char capital = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
      if (letter == '^' && !caret) {
        caret = static_cast<long>(site.bases.size());
      } else if (FindIupacLetter(capital) != nullptr) {
        site.bases += capital;
      } else {
        reason = Named(letter) + " in the site is no base";
        return {};
      }
    }
    if (site.bases.empty()) {
      reason = "no recognition sequence";
      return {};
    }
    if (caret && (before.given || after.given)) {
      reason = "both a cut mark (^) and a cut in parentheses";
      return {};
    }
    const long length = static_cast<long>(site.bases.size());
    site.palindromic = CorePalindromic(site.bases);
    if (caret) site.pairs[site.pairCount++] = MirroredPair(site.bases, *caret);
    if (before.given) site.pairs[site.pairCount++] = {-before.top, -before.bottom};
    if (after.given) site.pairs[site.pairCount++] = {length + after.top, length + after.bottom};
    sites.push_back(std::move(site));
  }
  return sites;
}

}  // namespace enzsplit
