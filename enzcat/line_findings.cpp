#include "enzcat/line_findings.h"

#include <set>

#include "catalogue/enzyme_catalogue.h"
#include "catalogue/site_analysis.h"
#include "console/visible_text.h"

namespace enzsplit::enzcat {
namespace {

constexpr std::size_t kLineKept = EntryLine::kCapacity;                              // 80
constexpr std::size_t kLastSiteColumn = kSequenceColumn + EntrySite::kCapacity - 1;  // 49

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 32 || byte == 127;
}

// The bases and codes of this catalogue: those that weigh something, and N.
bool IsCatalogueBase(char c) {
  return WeightOf(c) > 0 || c == 'N';
}

// What to write instead of an IUPAC letter this catalogue reads otherwise or not at all.
std::string IupacAdvice(char c) {
  switch (c) {
    case 'Y':
      return "Y is C or T: write Q";
    case 'K':
      return "K is G or T: write W";
    case 'M':
      return "M is A or C: write V";
    case 'B':
      return "B (C, G or T) has no code here";
    case 'D':
      return "D (A, G or T) has no code here";
    case 'H':
      return "H (A, C or T) has no code here";
    case 'U':
      return "U is no base here: write T";
    default:
      return {};
  }
}

// A blank within the site columns with more text after it.
bool TextAfterABlank(std::string_view line, std::size_t start) {
  const std::size_t blank = line.find(' ', start);
  return blank < kLastSiteColumn && line.find_first_not_of(' ', blank) != std::string_view::npos;
}

class LineChecker {
 public:
  LineChecker(long lineNumber, std::vector<Finding>& findings)
      : lineNumber_(lineNumber), findings_(findings) {}

  void Add(std::size_t column, std::string text) {
    findings_.push_back({lineNumber_, column, std::move(text)});
  }

  void CheckSequence(std::string_view line);

 private:
  void CheckSiteCharacters(std::string_view line, std::size_t start);

  long lineNumber_;
  std::vector<Finding>& findings_;
};

void LineChecker::CheckSequence(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ', kSequenceColumn - 1);
  if (start == std::string_view::npos) {
    Add(kSequenceColumn, "no recognition sequence: only blanks from column 25");
    return;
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

void LineChecker::CheckSiteCharacters(std::string_view line, std::size_t start) {
  if (start >= kLastSiteColumn) return;
  const std::string_view site = line.substr(start, kLastSiteColumn - start);
  std::set<char> reported;
  bool slashSeen = false;
  std::size_t smallColumn = 0, smallCount = 0;
  for (std::size_t i = 0; i < site.size(); ++i) {
    const char c = site[i];
    const std::size_t column = start + i + 1;
    if (IsCatalogueBase(c) || IsControl(c)) continue;  // controls have a finding of their own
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
            "palindromic");
      } else {
        Add(column,
            "a blank inside the site: the text after it, up to column 49, counts as sequence");
      }
      break;
    } else if (c >= 'a' && c <= 'z') {
      if (smallCount++ == 0) smallColumn = column;
    } else if (reported.insert(c).second) {
      const std::string advice = IupacAdvice(c);
      Add(column, advice.empty() ? "'" + VisibleText(std::string_view(&c, 1)) +
                                       "' is no base or ambiguity code of this catalogue"
                                 : advice);
    }
  }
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
    checker.Add(1, "empty line: enzsplit makes it an enzyme with no name and no site");
    return;
  }
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!IsControl(line[i])) continue;
    if (line[i] == '\t') {
      checker.Add(i + 1,
                  "a tab: columns count characters, so it does not move the sequence "
                  "to column 25; use blanks");
    } else {
      checker.Add(i + 1, "control character " + VisibleText(line.substr(i, 1)) + " in the line");
    }
    break;  // one is enough to point at the line
  }
  if (fullLength > kLineKept) {
    checker.Add(kLineKept + 1, "line longer than 80 characters (" + std::to_string(fullLength) +
                                   "): the subfiles keep the first 80");
  }
  if (line.size() < kSequenceColumn) {
    checker.Add(line.size() + 1, "no recognition sequence: the line ends before column 25");
    return;
  }
  checker.CheckSequence(line);
}

}  // namespace enzsplit::enzcat
