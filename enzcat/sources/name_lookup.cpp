#include "enzcat/sources/name_lookup.h"

#include <algorithm>
#include <cctype>

#include "text/listed.h"

namespace enzsplit::enzcat {
namespace {

bool IsDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string WithoutBlanks(std::string_view name) {
  std::string result;
  for (char c : name) {
    if (c != ' ' && c != '\t') result += c;
  }
  return result;
}

// The table key of a name already folded (Folded); the mark keeps it apart from the exact
// forms, since a name with capitals never equals a folded form but one without could.
std::string FoldedKey(std::string_view folded) {
  std::string key(1, '\x01');
  key += folded;
  return key;
}

std::vector<std::string> FoldedAll(const std::vector<std::string>& names) {
  std::vector<std::string> folded;
  folded.reserve(names.size());
  for (const std::string& name : names) folded.push_back(Folded(name));
  return folded;
}

}  // namespace

std::string DidYouMean(const std::vector<std::string>& suggestions) {
  if (suggestions.empty()) return {};
  return "; did you mean " +
         Listed(suggestions, "or", [](const std::string& name) { return name; }) + '?';
}

std::string WithRomanNumeral(std::string_view name) {
  static constexpr const char* kRoman[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
  if (name.size() < 2 || name.back() < '1' || name.back() > '9') return {};
  return std::string(name.substr(0, name.size() - 1)) + kRoman[name.back() - '1'];
}

std::string_view WithoutVariantSuffix(std::string_view name) {
  const std::size_t hyphen = name.rfind('-');
  if (hyphen == std::string_view::npos || hyphen == 0) return {};
  std::string_view suffix = name.substr(hyphen + 1);
  if (suffix.size() >= 2 && EqualsIgnoringCase(suffix.substr(0, 2), "HF")) {
    suffix.remove_prefix(2);
    if (suffix.empty()) return name.substr(0, hyphen);
  }
  if (suffix.size() >= 2 && (suffix[0] == 'v' || suffix[0] == 'V') && IsDigits(suffix.substr(1))) {
    return name.substr(0, hyphen);
  }
  return {};
}

std::string Folded(std::string_view name) {
  std::string result = WithoutBlanks(name);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

NameLookup::NameLookup(const std::vector<std::string>& names, std::size_t mostKeptBytes,
                       NameSpellings recordNames)
    : recordNames_(recordNames),
      states_(names.size()),
      closeNames_(FoldedAll(names), mostKeptBytes) {
  for (std::size_t index = 0; index < names.size(); ++index) {
    const std::string& name = names[index];
    const auto add = [&](const std::string& form, MatchKind kind) {
      if (form.empty()) return;
      std::vector<Candidate>& candidates = forms_[form];
      if (candidates.empty() || candidates.back().index != index) {
        candidates.push_back({index, kind});
      }
    };
    add(name, MatchKind::Exact);
    add(WithRomanNumeral(name), MatchKind::RomanDigit);
    const std::string stripped(WithoutVariantSuffix(name));
    add(stripped, MatchKind::VariantSuffix);
    add(WithRomanNumeral(stripped), MatchKind::VariantSuffix);
    for (const std::string& base : {name, stripped}) {
      if (base.empty()) continue;
      const std::string compact = WithoutBlanks(base);
      add(FoldedKey(Folded(compact)), MatchKind::CaseAndBlanks);
      if (std::string roman = WithRomanNumeral(compact); !roman.empty()) {
        add(FoldedKey(Folded(roman)), MatchKind::CaseAndBlanks);
      }
    }
  }
}

void NameLookup::Consider(std::size_t index, MatchKind kind, bool recordForm,
                          const RebaseRecord& record) {
  // A catalogue rarely holds more than two spellings of one enzyme (EcoRI, EcoRI-HF).
  constexpr std::size_t kMostFitsTold = 8;
  State& state = states_[index];
  NameMatch& match = state.match;
  if (recordNames_ == NameSpellings::Catalogue && match.fits.size() < kMostFitsTold &&
      std::find(match.fits.begin(), match.fits.end(), record.name) == match.fits.end()) {
    match.fits.push_back(record.name);
  }
  // Of two fits of one rank, the record's own name beats a form of it (EcoRI before EcoRI-HF).
  const bool surer =
      !match.found || kind < match.kind || (kind == match.kind && state.recordForm && !recordForm);
  if (surer) {
    match.found = true;
    match.kind = kind;
    match.record = record;
    state.ambiguous = false;
    state.recordForm = recordForm;
    if (kind != MatchKind::CaseAndBlanks) closeNames_.Settle(index);
    return;
  }
  if (kind == MatchKind::CaseAndBlanks && kind == match.kind && recordForm == state.recordForm &&
      record.name != match.record.name) {
    // The records it fits are the suggestions: the one it took first too.
    if (!state.ambiguous) {
      closeNames_.NoteFit(index, match.record.name, !match.record.commercialSources.empty());
    }
    state.ambiguous = true;
    closeNames_.NoteFit(index, record.name, !record.commercialSources.empty());
  }
}

bool NameLookup::Visit(const std::string& form, MatchKind least, bool recordForm,
                       const RebaseRecord& record) {
  if (form.empty()) return false;
  const auto found = forms_.find(form);
  if (found == forms_.end()) return false;
  for (const Candidate& candidate : found->second) {
    Consider(candidate.index, std::max(candidate.kind, least), recordForm, record);
  }
  return true;
}

bool NameLookup::Offer(const RebaseRecord& record) {
  bool fits = Visit(record.name, MatchKind::Exact, false, record);
  const std::string folded = Folded(record.name);
  fits |= Visit(FoldedKey(folded), MatchKind::Exact, false, record);
  std::string closeForm = folded;
  if (recordNames_ == NameSpellings::Catalogue) {
    // The record's own name read as a list's name is: its digit as a numeral, its variant
    // suffix left out, each found less surely than the name as it stands.
    const std::string roman = WithRomanNumeral(record.name);
    const std::string stripped(WithoutVariantSuffix(record.name));
    const std::string strippedRoman = WithRomanNumeral(stripped);
    fits |= Visit(roman, MatchKind::RomanDigit, true, record);
    fits |= Visit(stripped, MatchKind::VariantSuffix, true, record);
    fits |= Visit(strippedRoman, MatchKind::VariantSuffix, true, record);
    for (const std::string& form : {roman, stripped, strippedRoman}) {
      if (!form.empty())
        fits |= Visit(FoldedKey(Folded(form)), MatchKind::CaseAndBlanks, true, record);
    }
    // Ncol is close to NcoI-HF as it is to NcoI.
    if (!stripped.empty()) closeForm = Folded(stripped);
  }
  if (closeNames_.Full()) closeNames_.CompareFromNow(WantingSuggestions(false));
  closeNames_.Keep(record.name, closeForm, !record.commercialSources.empty());
  return fits;
}

std::vector<bool> NameLookup::WantingSuggestions(bool atTheEnd) const {
  std::vector<bool> wanting(states_.size());
  for (std::size_t index = 0; index < states_.size(); ++index) {
    const NameMatch& match = states_[index].match;
    const bool caseAndBlanks = match.found && match.kind == MatchKind::CaseAndBlanks;
    wanting[index] = !match.found || (caseAndBlanks && (!atTheEnd || states_[index].ambiguous));
  }
  return wanting;
}

NameMatch NameLookup::Result(std::size_t index) const {
  const State& state = states_[index];
  NameMatch match = state.match;
  // A name that fits several records by case and blanks is not found: the records it fits are
  // the suggestions.
  const bool ambiguous = match.found && match.kind == MatchKind::CaseAndBlanks && state.ambiguous;
  if (ambiguous) match.found = false;
  if (!match.found) {
    if (!suggestions_) suggestions_ = closeNames_.Gather(WantingSuggestions(true));
    const CloseList& close = (*suggestions_)[index];
    // A name that reads the same (Hindlll, Bam H1) is the one meant: it stands alone (ranks 0
    // and 1: sold or not).
    const bool lookAlike = !close.empty() && close.front().first <= 1;
    for (const auto& [rank, name] : close) {
      if ((!ambiguous && !lookAlike) || rank <= 1) match.suggestions.push_back(name);
    }
  }
  return match;
}

}  // namespace enzsplit::enzcat
