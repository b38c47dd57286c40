#include "enzcat/name_lookup.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "text/listed.h"

namespace enzsplit::enzcat {
namespace {

constexpr std::size_t kSuggestions = 3;
constexpr std::size_t kCloseDistance = 2;
// A listed name is at most 24 characters (a list line's name field); a record name more than
// two longer cannot be close to one.
constexpr std::size_t kLongestCloseName = 24 + kCloseDistance;

// Hands a 32-bit hash of every form of `text` made by deleting at most two characters to `sink`
// (some forms more than once). `text` is at most kLongestCloseName long. A collision only adds
// a name to compare, never loses one.
template <typename Sink>
void ForEachDeletionForm(std::string_view text, Sink sink) {
  const auto hash = [](std::string_view form) {
    const std::size_t full = std::hash<std::string_view>{}(form);
    return static_cast<std::uint32_t>(full ^ (full >> 32));
  };
  std::array<char, kLongestCloseName> form;
  const std::size_t n = text.size();
  sink(hash(text));
  for (std::size_t i = 0; i < n; ++i) {
    // Without character i.
    std::copy_n(text.begin(), i, form.begin());
    std::copy(text.begin() + static_cast<long>(i) + 1, text.end(),
              form.begin() + static_cast<long>(i));
    sink(hash(std::string_view(form.data(), n - 1)));
    // Without characters i and j > i.
    for (std::size_t j = i; j + 1 < n; ++j) {
      std::array<char, kLongestCloseName> twice;
      std::copy_n(form.begin(), j, twice.begin());
      std::copy(form.begin() + static_cast<long>(j) + 1, form.begin() + static_cast<long>(n - 1),
                twice.begin() + static_cast<long>(j));
      sink(hash(std::string_view(twice.data(), n - 2)));
    }
  }
}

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

// A folded name as it looks: a lab's list writes the Roman numerals of names every way (1, l and
// I; HindIII as Hindlll or Hind3), so for suggestions l and 1 read as i.
std::string LookAlike(std::string folded) {
  for (char& c : folded) {
    if (c == 'l' || c == '1') c = 'i';
  }
  return folded;
}

// Whether `inner` is `outer` with characters left out: a listed name that lacks letters of a
// record's (Bam1 for BamHI) is closer than one that has other letters.
bool IsLeftOutOf(std::string_view inner, std::string_view outer) {
  std::size_t at = 0;
  for (char c : outer) {
    if (at < inner.size() && inner[at] == c) ++at;
  }
  return at == inner.size();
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

std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t limit) {
  const std::size_t lengthGap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (lengthGap > limit || b.size() >= 256) return limit + 1;
  if (limit == 0) return a == b ? 0 : 1;
  std::array<std::size_t, 257> previous, current;
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    std::size_t best = current[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t substitution = previous[j - 1] + (a[i - 1] != b[j - 1]);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
      best = std::min(best, current[j]);
    }
    if (best > limit) return limit + 1;
    std::copy_n(current.begin(), b.size() + 1, previous.begin());
  }
  return std::min(previous[b.size()], limit + 1);
}

NameLookup::NameLookup(const std::vector<std::string>& names) : states_(names.size()) {
  std::size_t forms = 0;  // at most 1 + n + n(n-1)/2 a name of n characters
  for (const std::string& name : names) {
    const std::size_t n = std::min(name.size(), kLongestCloseName);
    forms += 1 + n + n * (n - 1) / 2;
  }
  deletionForms_.reserve(forms);
  for (std::size_t index = 0; index < names.size(); ++index) {
    const std::string& name = names[index];
    states_[index].folded = LookAlike(Folded(name));
    if (const std::string& folded = states_[index].folded;
        !folded.empty() && folded.size() <= kLongestCloseName) {
      ForEachDeletionForm(folded, [&](std::uint32_t hash) {
        deletionForms_.emplace_back(hash, static_cast<std::uint32_t>(index));
      });
    }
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
  std::sort(deletionForms_.begin(), deletionForms_.end());
  deletionForms_.erase(std::unique(deletionForms_.begin(), deletionForms_.end()),
                       deletionForms_.end());
  // Some 8 bits a form, a power of two in all.
  std::size_t words = 1024;
  while (words * 64 < deletionForms_.size() * 8) words *= 2;
  formFilter_.assign(words, 0);
  for (const auto& [hash, index] : deletionForms_) {
    const std::size_t bit = hash & (words * 64 - 1);
    formFilter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
}

void NameLookup::Consider(State& state, MatchKind kind, const RebaseRecord& record) {
  NameMatch& match = state.match;
  if (!match.found || kind < match.kind) {
    match.found = true;
    match.kind = kind;
    match.record = record;
    state.ambiguous = false;
    return;
  }
  if (kind == MatchKind::CaseAndBlanks && kind == match.kind) {
    state.ambiguous = true;
    NoteClose(state, "", record);
  }
}

void NameLookup::NoteClose(State& state, std::string_view folded, const RebaseRecord& record) {
  // By rank: four times the distance, two more for letters not left out, one more for an enzyme
  // no supplier sells (among names as close, what a lab can buy is what it means: BamHI before
  // BamFI and BamGI for Bam1).
  auto& close = state.close;
  const std::string& name = record.name;
  if (close.size() == kSuggestions && close.back().first == 0) return;
  // Once three are kept, only a name as close or closer can enter: that bounds the distance
  // worth computing.
  const std::size_t limit = close.size() == kSuggestions
                                ? std::min(kCloseDistance, close.back().first / 4)
                                : kCloseDistance;
  const std::size_t distance = folded.empty() ? 0 : EditDistance(state.folded, folded, limit);
  if (distance > limit) return;
  if (std::any_of(close.begin(), close.end(), [&](const auto& c) { return c.second == name; })) {
    return;
  }
  const std::size_t rank = 4 * distance +
                           (folded.empty() || IsLeftOutOf(state.folded, folded) ? 0 : 2) +
                           (record.commercialSources.empty() ? 1 : 0);
  const auto position = std::upper_bound(
      close.begin(), close.end(), rank,
      [](std::size_t r, const std::pair<std::size_t, std::string>& c) { return r < c.first; });
  if (position - close.begin() >= static_cast<long>(kSuggestions)) return;
  close.insert(position, {rank, name});
  if (close.size() > kSuggestions) close.pop_back();
}

void NameLookup::Offer(const RebaseRecord& record) {
  const auto visit = [&](const std::string& form) {
    const auto found = forms_.find(form);
    if (found == forms_.end()) return;
    for (const Candidate& candidate : found->second) {
      Consider(states_[candidate.index], candidate.kind, record);
    }
  };
  visit(record.name);
  const std::string folded = Folded(record.name);
  visit(FoldedKey(folded));
  if (folded.empty()) return;
  const std::string lookAlike = LookAlike(folded);
  if (folded.size() > kLongestCloseName) return;
  ++offered_;
  ForEachDeletionForm(lookAlike, [&](std::uint32_t hash) {
    const std::size_t bit = hash & (formFilter_.size() * 64 - 1);
    if ((formFilter_[bit / 64] >> (bit % 64) & 1) == 0) return;  // no listed name has it
    auto at = std::lower_bound(deletionForms_.begin(), deletionForms_.end(),
                               std::pair<std::uint32_t, std::uint32_t>(hash, 0));
    for (; at != deletionForms_.end() && at->first == hash; ++at) {
      State& state = states_[at->second];
      // Each name once a record; only names that still want suggestions; and a slip of the pen
      // rarely hits a genus's initial, so only names with the same one are close.
      if (state.lastOffered == offered_) continue;
      state.lastOffered = offered_;
      if (state.folded[0] != lookAlike[0]) continue;
      if (!state.match.found || state.match.kind == MatchKind::CaseAndBlanks) {
        NoteClose(state, lookAlike, record);
      }
    }
  });
}

NameMatch NameLookup::Result(std::size_t index) const {
  const State& state = states_[index];
  NameMatch match = state.match;
  // A name that fits several records by case and blanks is not found: the records it fits are
  // the suggestions.
  const bool ambiguous = match.found && match.kind == MatchKind::CaseAndBlanks && state.ambiguous;
  if (ambiguous) match.found = false;
  if (!match.found) {
    // A name that reads the same (Hindlll, Bam H1) is the one meant: it stands alone (ranks 0
    // and 1: sold or not).
    const bool lookAlike = !state.close.empty() && state.close.front().first <= 1;
    for (const auto& [rank, name] : state.close) {
      if ((!ambiguous && !lookAlike) || rank <= 1) match.suggestions.push_back(name);
    }
  }
  return match;
}

}  // namespace enzsplit::enzcat
