#include "rebase/rebase_site.h"

#include <cctype>
#include <cstdlib>
#include <utility>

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

// Where a parenthesized cut puts the slash in the IUPAC capitals `bases`: the number of bases
// before the top strand's cut, or -1 when no slash can say the cut: when the cut lies outside
// the site, when the bottom strand's cut is not at the mirror place (`notMirrored` then), and for
// the two pairs of a site cut on both sides, which this format cannot hold.
long SlashFromCuts(const ParenthesizedCut& before, const ParenthesizedCut& after,
                   std::string_view bases, bool& notMirrored) {
  notMirrored = false;
  if (before.given == after.given) return -1;
  const auto length = static_cast<long>(bases.size());
  const long top = after.given ? length + after.top : -before.top;
  const long bottom = after.given ? length + after.bottom : -before.bottom;
  if (top < 0 || top > length) return -1;
  notMirrored = !IsMirroredPair(bases, top, bottom);
  return notMirrored ? -1 : top;
}

// The offsets of a site's core: the N's at its ends set aside (the whole site when it is all N).
std::pair<long, long> CoreOf(std::string_view site) {
  const std::size_t first = site.find_first_not_of('N');
  if (first == std::string_view::npos) return {0, static_cast<long>(site.size())};
  return {static_cast<long>(first), static_cast<long>(site.find_last_not_of('N') + 1)};
}

}  // namespace

bool CorePalindromic(std::string_view site) {
  const auto [first, last] = CoreOf(site);
  for (long k = first, other = last - 1; k < last; ++k, --other) {
    const char complement = IupacComplementOf(site[static_cast<std::size_t>(other)]);
    if (complement == 0 || site[static_cast<std::size_t>(k)] != complement) return false;
  }
  return true;
}

long MirrorOfCut(std::string_view site, long top) {
  if (!CorePalindromic(site)) return static_cast<long>(site.size()) - top;
  const auto [first, last] = CoreOf(site);
  return first + last - top;
}

bool IsMirroredPair(std::string_view site, long top, long bottom) {
  return bottom == MirrorOfCut(site, top);
}

bool SplitRebaseCuts(std::string_view rebase, std::string& sequence, ParenthesizedCut& before,
                     ParenthesizedCut& after) {
  const auto readCut = [](std::string_view text, ParenthesizedCut& cut) {
    // text is "(x/y)"
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos || !text.ends_with(')')) return false;
    const auto number = [](std::string_view digits, long& value) {
      const std::string copy(digits);
      char* end = nullptr;
      value = std::strtol(copy.c_str(), &end, 10);
      return !copy.empty() && *end == '\0';
    };
    cut.given = number(text.substr(1, slash - 1), cut.top) &&
                number(text.substr(slash + 1, text.size() - slash - 2), cut.bottom);
    return cut.given;
  };
  if (rebase.starts_with('(')) {
    const std::size_t close = rebase.find(')');
    if (close == std::string_view::npos || !readCut(rebase.substr(0, close + 1), before)) {
      return false;
    }
    rebase.remove_prefix(close + 1);
  }
  if (const std::size_t open = rebase.find('('); open != std::string_view::npos) {
    if (!rebase.ends_with(')') || !readCut(rebase.substr(open), after)) return false;
    rebase = rebase.substr(0, open);
  }
  if (rebase.find_first_of("()") != std::string_view::npos) return false;
  sequence = rebase;
  return true;
}

TranslatedSite TranslateRebaseSite(std::string_view rebase, std::size_t wholeLength) {
  if (wholeLength > rebase.size()) return TooLong(wholeLength);
  if (rebase.empty()) return Refused("no recognition sequence");
  if (rebase.find('?') != std::string_view::npos) return Refused("unknown site (?)");
  if (rebase.find(',') != std::string_view::npos) return Refused("more than one site");
  std::string sequence;
  ParenthesizedCut before, after;
  if (!SplitRebaseCuts(rebase, sequence, before, after)) {
    return Refused("a cut in parentheses that is not (N/N) before or after the site");
  }

  TranslatedSite site{true, {}, {}};
  std::string bases;  // IUPAC's capitals, for the mirror place
  bool cutSeen = false;
  for (char c : sequence) {
    const char base = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c == '^') {
      if (cutSeen) return Refused("more than one cut mark (^)");
      cutSeen = true;
      site.sequence += '/';
    } else if (const char code = CatalogueCodeOf(base)) {
      site.sequence += code;
      bases += base;
    } else if (const std::string meaning = UncodedMeaning(base); !meaning.empty()) {
      return Refused(std::string("IUPAC ") + base + " (" + meaning + ") has no code here");
    } else {
      return Refused(std::string("'") + c + "' in the site is no base");
    }
  }
  if (site.sequence.empty() || site.sequence == "/") return Refused("no recognition sequence");
  if (!cutSeen) {
    const long slash = SlashFromCuts(before, after, bases, site.cutNotMirrored);
    if (slash >= 0) site.sequence.insert(static_cast<std::size_t>(slash), 1, '/');
    site.cutLeftOut = slash < 0 && (before.given || after.given);
  }
  if (site.sequence.size() > kMaxWrittenLength) return TooLong(site.sequence.size());
  return site;
}

CatalogueEntry MakeCatalogueEntry(std::string_view name, std::string_view rebaseSite,
                                  std::size_t wholeLength) {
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
  TranslatedSite site = TranslateRebaseSite(rebaseSite, wholeLength);
  if (!site.ok) return {false, {}, std::move(site.reason)};
  std::string line(name);
  line.resize(kNameColumns, ' ');
  return {true, line + site.sequence, {}, site.cutLeftOut, site.cutNotMirrored};
}

}  // namespace enzsplit
