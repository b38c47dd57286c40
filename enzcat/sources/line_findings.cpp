#include "enzcat/sources/line_findings.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#include "catalogue/enzyme_catalogue.h"
#include "catalogue/site_analysis.h"
#include "enzyme/iupac_codes.h"
#include "rebase/rebase_site.h"
#include "text/control_characters.h"
#include "text/listed.h"
#include "text/visible_text.h"

namespace enzsplit::enzcat {
namespace {

constexpr std::size_t kLineKept = EntryLine::kCapacity;  // 80

// The bases and codes of this catalogue: those that weigh something, and N.
bool IsCatalogueBase(char c) {
  return WeightOf(c) > 0 || c == 'N';
}

// The letters of this catalogue's code.
bool IsCatalogueLetter(char c) {
  return std::string_view("ACGTPQRSVWN").find(c) != std::string_view::npos;
}

// IUPAC letters this format does not have at all (Y, K, M, and B, D, H, which have no code here).
bool IsIupacOnly(char c) {
  return FindIupacLetter(c) != nullptr && !IsCatalogueLetter(c);
}

// Letters both codes have, with other bases in each (R, W, V).
bool MeansOtherBasesInIupac(char c) {
  return FindIupacLetter(c) != nullptr && IsCatalogueLetter(c) && CatalogueCodeOf(c) != c;
}

// "A", "A and B", "A, B and C".
std::string ListedLetters(const std::string& letters) {
  return Listed(letters, "and", [](char letter) { return std::string(1, letter); });
}

// " means" or " mean" after the letters read otherwise.
std::string MeanFor(const std::string& letters) {
  return letters.size() == 1 ? " means" : " mean";
}

// What to say of a site with letters only IUPAC has: how it reads in this code, or which of its
// letters have no code here. `differing`: the letters this code shares but reads otherwise.
std::string IupacSiteFinding(std::string_view site, const std::string& differing, bool allIupac) {
  std::string translated, uncoded;
  for (char c : site) {
    const char code = c == '/' ? '/' : CatalogueCodeOf(c);
    if (code == 0 && FindIupacLetter(c) != nullptr && uncoded.find(c) == std::string::npos) {
      uncoded += c;
    }
    translated += code != 0 ? code : c;
  }
  std::string text = "the site looks like IUPAC";
  text += differing.empty() ? ": "
                            : ", where " + ListedLetters(differing) + MeanFor(differing) +
                                  " other bases than here: ";
  if (allIupac && uncoded.empty()) return text + "in this code it is " + translated;
  if (uncoded.empty()) return text + "in this code its IUPAC letters are " + translated;
  const std::string described = Listed(uncoded, "and", [](char letter) {
    return std::string(1, letter) + " (" + UncodedMeaning(letter) + ")";
  });
  return text + "IUPAC " + described + (uncoded.size() == 1 ? " has" : " have") +
         " no code here: the site cannot be written in this code";
}

// A site of this code's letters only that is palindromic read as IUPAC but not here: what to
// write if it comes from IUPAC; nothing for any other site.
std::optional<std::string> PalindromicOnlyAsIupac(std::string_view site,
                                                  const std::string& differing) {
  std::string bases;
  for (char c : site) {
    if (c != '/') bases += c;
  }
  std::string iupacReverse;
  for (auto c = bases.rbegin(); c != bases.rend(); ++c) iupacReverse += IupacComplementOf(*c);
  if (iupacReverse != bases || IsPalindromicSite(EntrySite(bases))) return std::nullopt;
  std::string translated;
  for (char c : site) translated += c == '/' ? '/' : CatalogueCodeOf(c);
  if (translated.find('\0') != std::string::npos) return std::nullopt;
  return "read as IUPAC, " + std::string(site) + " is palindromic, in this code it is not (" +
         ListedLetters(differing) + MeanFor(differing) +
         " other bases here); if it comes from IUPAC, write " + translated;
}

// The findings of a site that seems to be written in IUPAC's code, where letters this format
// shares mean other bases (`site` is the sequence without what follows it). Advice for a single
// letter would lead to a wrong site when followed, so the site is judged as a whole.
void FindIupacSite(std::string_view site, std::size_t start,
                   const std::function<void(std::size_t, std::string)>& add) {
  std::size_t firstIupacOnly = std::string_view::npos, firstOther = std::string_view::npos;
  std::string differing;  // the letters read otherwise, each once, in order
  for (std::size_t i = 0; i < site.size(); ++i) {
    const char c = site[i];
    if (!IsIupacOnly(c) && !MeansOtherBasesInIupac(c)) continue;
    if (IsIupacOnly(c) && firstIupacOnly == std::string_view::npos) firstIupacOnly = i;
    if (firstOther == std::string_view::npos) firstOther = i;
    // B, D and H mean nothing here at all: they are told as letters without a code.
    const bool uncoded = CatalogueCodeOf(c) == 0 && !IsCatalogueLetter(c);
    if (!uncoded && differing.find(c) == std::string::npos) differing += c;
  }
  const bool allIupac = std::all_of(site.begin(), site.end(),
                                    [](char c) { return c == '/' || IupacComplementOf(c) != 0; });
  if (firstIupacOnly != std::string_view::npos) {
    add(start + firstIupacOnly + 1, IupacSiteFinding(site, differing, allIupac));
    return;
  }
  if (firstOther == std::string_view::npos || !allIupac) return;
  if (std::optional<std::string> text = PalindromicOnlyAsIupac(site, differing)) {
    add(start + firstOther + 1, std::move(*text));
  }
}

// A blank within the site columns with more text after it.
bool TextAfterABlank(std::string_view line, std::size_t start) {
  const std::size_t blank = line.find(' ', start);
  return blank < kLastSiteColumn && line.find_first_not_of(' ', blank) != std::string_view::npos;
}

// The column where a word that ends the name field begins, when it stands apart from the name
// after a run of blanks and reaches column 24 ("BamHI", 18 blanks, "G/GATCC"): most likely a
// sequence begun one column or more too early. 0 otherwise.
std::size_t EarlyStart(std::string_view line) {
  constexpr std::size_t kLastNameIndex = kSequenceColumn - 2;  // column 24
  if (line.size() <= kLastNameIndex || line[kLastNameIndex] == ' ') return 0;
  const std::size_t blank = line.rfind(' ', kLastNameIndex);
  if (blank == std::string_view::npos || blank < 2 || line[blank - 1] != ' ') return 0;
  const std::size_t name = line.find_last_not_of(' ', blank);
  return name == std::string_view::npos ? 0 : blank + 2;
}

class LineChecker {
 public:
  LineChecker(long lineNumber, std::vector<Finding>& findings)
      : lineNumber_(lineNumber), findings_(findings) {}

  // A finding within the site's columns leaves the site unread whole unless told otherwise.
  void Add(std::size_t column, std::string text) {
    const bool inSite = column >= kSequenceColumn && column <= kLastSiteColumn + 1;
    Add(column, std::move(text),
        inSite ? Finding::Effect::SiteNotReadWhole : Finding::Effect::Note);
  }
  void Add(std::size_t column, std::string text, Finding::Effect effect) {
    findings_.push_back({lineNumber_, column, std::move(text), effect});
  }

  void CheckSequence(std::string_view line);

 private:
  void CheckSiteCharacters(std::string_view line, std::size_t start);
  // A site in REBASE's notation ("G^AATTC", "GACGC(5/10)"): one finding, true.
  bool CheckRebaseNotation(std::string_view sequence, std::size_t start);

  long lineNumber_;
  std::vector<Finding>& findings_;
};

void LineChecker::CheckSequence(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ', kSequenceColumn - 1);
  if (start == std::string_view::npos) {
    Add(kSequenceColumn, "no recognition sequence: only blanks from column 25");
    return;
  }
  if (const std::size_t early = EarlyStart(line); early != 0) {
    Add(early,
        "the sequence seems to start at column " + std::to_string(early) +
            ", before 25: the name takes its first " + std::to_string(kSequenceColumn - early) +
            " character(s) and the site is cut short",
        Finding::Effect::SiteNotReadWhole);
  }
  if (start > kSequenceColumn - 1) {
    Add(kSequenceColumn, "the sequence starts at column " + std::to_string(start + 1) +
                             ", not 25: the blanks before it count as part of the site");
  } else if (line[kSequenceColumn - 2] != ' ' && TextAfterABlank(line, start)) {
    // Column 24 is taken and a word stands at column 25 before the sequence.
    Add(kSequenceColumn,
        "the name seems to run past column 24: the sequence must start at column 25");
  }
  // Where the sequence ends: at the first blank after it, or the end of the line.
  const std::size_t end = std::min(line.find(' ', start), line.size());
  if (end > kLastSiteColumn) {
    Add(kLastSiteColumn + 1, "the sequence runs past column 49: what follows does not count");
  }
  CheckSiteCharacters(line, start);
}

bool LineChecker::CheckRebaseNotation(std::string_view sequence, std::size_t start) {
  // REBASE marks a cut with '^' inside the site, or with "(x/y)" outside it: a site pasted from
  // REBASE is told as one finding, with the line as this format writes it.
  const std::size_t mark = sequence.find_first_of("^()");
  if (mark == std::string_view::npos) return false;
  const TranslatedSite translated = TranslateRebaseSite(sequence);
  std::string text = "REBASE's cut notation, which this format does not read: ";
  if (!translated.ok) {
    text += "the site cannot be written here (" + translated.reason + ")";
  } else if (translated.cutNotMirrored) {
    text += "the other strand is not cut at the mirror place, as a slash would say; write " +
            translated.sequence;
  } else if (translated.cutLeftOut) {
    text += "the cut lies outside the site, which this format cannot mark; write " +
            translated.sequence;
  } else {
    text += "write " + translated.sequence;
  }
  Add(start + mark + 1, std::move(text));
  return true;
}

void LineChecker::CheckSiteCharacters(std::string_view line, std::size_t start) {
  if (start >= kLastSiteColumn) return;
  const std::string_view site = line.substr(start, kLastSiteColumn - start);
  if (CheckRebaseNotation(site.substr(0, site.find(' ')), start)) return;
  std::set<char> reported;
  bool slashSeen = false;
  std::size_t smallColumn = 0, smallCount = 0;
  for (std::size_t i = 0; i < site.size(); ++i) {
    const char c = site[i];
    const std::size_t column = start + i + 1;
    if (IsCatalogueBase(c)) continue;
    // A control character has a finding of its own.
    if (const std::size_t length = ControlCharacterAt(site, i); length != 0) {
      i += length - 1;
      continue;
    }
    if (c == '/') {
      if (slashSeen)
        Add(column, "a second slash: only the first marks the cut, this one stays in the site");
      slashSeen = true;
    } else if (c == ' ') {
      // The first blank ends what is worth telling: either only blanks follow, or text that is
      // most likely a note, not sequence.
      if (site.find_first_not_of(' ', i) == std::string_view::npos) {
        Add(column,
            "blanks after the sequence up to column 49 are part of the site: it is not "
            "palindromic",
            Finding::Effect::Note);
      } else {
        Add(column,
            "a blank inside the site: the text after it, up to column 49, counts as sequence");
      }
      break;
    } else if (c >= 'a' && c <= 'z') {
      if (smallCount++ == 0) smallColumn = column;
    } else if (IsIupacOnly(c)) {
      continue;  // judged with the whole site
    } else if (reported.insert(c).second) {
      std::string text = "U is no base here: write T";
      if (c != 'U') {
        text = '\'';
        text += VisibleText(std::string_view(&c, 1));
        text += "' is no base or ambiguity code of this catalogue";
      }
      Add(column, std::move(text));
    }
  }
  const std::size_t end = std::min(line.find(' ', start), kLastSiteColumn);
  FindIupacSite(line.substr(start, std::min(end, line.size()) - start), start,
                [this](std::size_t column, std::string text) {
                  Add(column, std::move(text), Finding::Effect::SiteDoubtful);
                });
  if (smallCount > 0) {
    Add(smallColumn, std::to_string(smallCount) +
                         " small letter(s) in the site: they weigh nothing and are never "
                         "complemented; write them in capitals");
  }
}

}  // namespace

void FindInLine(std::string_view line, std::size_t fullLength, long lineNumber,
                std::vector<Finding>& findings) {
  LineChecker checker(lineNumber, findings);
  if (line.empty()) {
    checker.Add(1, "empty line: enzsplit makes it an enzyme with no name and no site",
                Finding::Effect::SiteNotReadWhole);
    return;
  }
  // One control character is enough to point at the line.
  if (const std::size_t at = FindControlCharacter(line); at != std::string_view::npos) {
    if (line[at] == '\t') {
      checker.Add(at + 1,
                  "a tab: columns count characters, so it does not move the sequence "
                  "to column 25; use blanks");
    } else {
      checker.Add(at + 1, "control character " +
                              VisibleText(line.substr(at, ControlCharacterAt(line, at))) +
                              " in the line");
    }
  }
  if (fullLength > kLineKept) {
    checker.Add(kLineKept + 1, "line longer than 80 characters (" + std::to_string(fullLength) +
                                   "): the subfiles keep the first 80");
  }
  if (line.size() < kSequenceColumn) {
    checker.Add(line.size() + 1, "no recognition sequence: the line ends before column 25",
                Finding::Effect::SiteNotReadWhole);
    return;
  }
  checker.CheckSequence(line);
}

}  // namespace enzsplit::enzcat
