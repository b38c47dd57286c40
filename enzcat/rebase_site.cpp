#include "enzcat/rebase_site.h"

#include <cctype>

namespace enzsplit::enzcat {
namespace {

// Columns 25-49: a sequence with its slash may be at most this long.
constexpr std::size_t kMaxWrittenLength = 25;
// Columns 1-24.
constexpr std::size_t kNameColumns = 24;

TranslatedSite Refused(std::string reason) {
  return {false, {}, std::move(reason)};
}

// The sequence without the cut positions given in parentheses, "(8/7)".
bool WithoutOutsideCuts(std::string_view rebase, std::string& sequence) {
  bool inParentheses = false;
  for (char c : rebase) {
    if (c == '(') {
      if (inParentheses) return false;
      inParentheses = true;
    } else if (c == ')') {
      if (!inParentheses) return false;
      inParentheses = false;
    } else if (!inParentheses) {
      sequence += c;
    }
  }
  return !inParentheses;
}

}  // namespace

char CatalogueCodeOf(char iupac) {
  switch (iupac) {
    case 'A':
    case 'C':
    case 'G':
    case 'T':
    case 'N':
    case 'S':
      return iupac;
    case 'R':
      return 'P';
    case 'Y':
      return 'Q';
    case 'W':
      return 'R';
    case 'M':
      return 'V';
    case 'K':
      return 'W';
    default:
      return 0;
  }
}

TranslatedSite TranslateRebaseSite(std::string_view rebase) {
  if (rebase.empty()) return Refused("no recognition sequence");
  if (rebase.find('?') != std::string_view::npos) return Refused("unknown site (?)");
  if (rebase.find(',') != std::string_view::npos) return Refused("more than one site");
  std::string sequence;
  if (!WithoutOutsideCuts(rebase, sequence)) return Refused("unbalanced parentheses in the site");

  TranslatedSite site{true, {}, {}};
  bool cutSeen = false;
  for (char c : sequence) {
    const char base = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c == '^') {
      if (cutSeen) return Refused("more than one cut mark (^)");
      cutSeen = true;
      site.sequence += '/';
    } else if (const char code = CatalogueCodeOf(base)) {
      site.sequence += code;
    } else if (base == 'B' || base == 'D' || base == 'H' || base == 'V') {
      return Refused(std::string("site has ") + base + ", which has no code here");
    } else {
      return Refused(std::string("'") + c + "' in the site is no base");
    }
  }
  if (site.sequence.empty() || site.sequence == "/") return Refused("no recognition sequence");
  if (site.sequence.size() > kMaxWrittenLength) {
    return Refused("site does not fit columns 25-49 (" + std::to_string(site.sequence.size()) +
                   " characters)");
  }
  return site;
}

CatalogueEntry MakeCatalogueEntry(std::string_view name, std::string_view rebaseSite) {
  if (name.size() > kNameColumns) return {false, {}, "name longer than 24 characters"};
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) return {false, {}, "a tab or control character in the name"};
  }
  TranslatedSite site = TranslateRebaseSite(rebaseSite);
  if (!site.ok) return {false, {}, std::move(site.reason)};
  std::string line(name);
  line.resize(kNameColumns, ' ');
  return {true, line + site.sequence, {}};
}

}  // namespace enzsplit::enzcat
