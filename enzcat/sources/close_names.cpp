#include "enzcat/sources/close_names.h"

#include <algorithm>
#include <functional>
#include <limits>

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

// Whether a form can be compared: two names within two edits share a form made by deleting at
// most two characters from each, and a form past the longest listed name cannot be close.
bool Comparable(std::string_view form) {
  return !form.empty() && form.size() <= kLongestCloseName;
}

// A folded name as it looks: a lab's list writes the Roman numerals of names every way (1, l and
// I; HindIII as Hindlll or Hind3), so for suggestions l and 1 read as i.
char LookAlike(char folded) {
  return folded == 'l' || folded == '1' ? 'i' : folded;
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

// Offers record `name` (look-alike form `form`, "" for a name that fits by case and blanks) to
// the close names of a listed name whose look-alike form is `listed`. By rank: four times the
// distance, two more for letters not left out, one more for an enzyme no supplier sells (among
// names as close, what a lab can buy is what it means: BamHI before BamFI and BamGI for Bam1).
void NoteClose(CloseList& close, std::string_view listed, std::string_view form,
               std::string_view name, bool sold) {
  if (close.size() == kSuggestions && close.back().first == 0) return;
  // Once three are kept, only a name as close or closer can enter: that bounds the distance
  // worth computing.
  const std::size_t limit = close.size() == kSuggestions
                                ? std::min(kCloseDistance, close.back().first / 4)
                                : kCloseDistance;
  const std::size_t distance = form.empty() ? 0 : EditDistance(listed, form, limit);
  if (distance > limit) return;
  const std::size_t rank =
      4 * distance + (form.empty() || IsLeftOutOf(listed, form) ? 0 : 2) + (sold ? 0 : 1);
  // A record that is close and fits too (hinc2 for HINCII) takes the better rank.
  const auto same =
      std::find_if(close.begin(), close.end(), [&](const auto& c) { return c.second == name; });
  if (same != close.end()) {
    if (same->first <= rank) return;
    close.erase(same);
  }
  const auto position = std::upper_bound(
      close.begin(), close.end(), rank,
      [](std::size_t r, const std::pair<std::size_t, std::string>& c) { return r < c.first; });
  if (position - close.begin() >= static_cast<long>(kSuggestions)) return;
  close.insert(position, {rank, std::string(name)});
  if (close.size() > kSuggestions) close.pop_back();
}

// Every deletion form of the wanted names' look-alike forms, by its hash, sorted (`index`), and
// a bit per form hash modulo its size (`filter`): most forms of a record are no listed name's,
// and the filter says so without a search.
void IndexDeletionForms(const std::vector<std::string>& forms, const std::vector<bool>& wanted,
                        std::vector<std::pair<std::uint32_t, std::uint32_t>>& index,
                        std::vector<std::uint64_t>& filter) {
  std::size_t count = 0;  // at most 1 + n + n(n-1)/2 a name of n characters
  for (std::size_t name = 0; name < forms.size(); ++name) {
    const std::size_t n = forms[name].size();
    if (wanted[name] && Comparable(forms[name])) count += 1 + n + n * (n - 1) / 2;
  }
  index.reserve(count);
  for (std::size_t name = 0; name < forms.size(); ++name) {
    if (!wanted[name] || !Comparable(forms[name])) continue;
    ForEachDeletionForm(forms[name], [&](std::uint32_t hash) {
      index.emplace_back(hash, static_cast<std::uint32_t>(name));
    });
  }
  std::sort(index.begin(), index.end());
  index.erase(std::unique(index.begin(), index.end()), index.end());
  // Some 8 bits a form, a power of two in all.
  std::size_t words = 1024;
  while (words * 64 < index.size() * 8) words *= 2;
  filter.assign(words, 0);
  for (const auto& [hash, name] : index) {
    const std::size_t bit = hash & (words * 64 - 1);
    filter[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
}

}  // namespace

std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t limit) {
  const std::size_t lengthGap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (lengthGap > limit || b.size() >= 256) return limit + 1;
  if (limit == 0) return a == b ? 0 : 1;
  // No distance is past the longer length. Cell (i, j) holds at least |i - j|, so past `band`
  // from the diagonal it reads as `far`: only the band is computed, and the cell just outside
  // it on each side is set to `far` for the next row to read.
  const std::size_t band = std::min(limit, std::max(a.size(), b.size()));
  const std::size_t far = band + 1;
  std::array<std::array<std::size_t, 257>, 2> rows;
  for (std::size_t j = 0; j <= b.size(); ++j) rows[0][j] = std::min(j, far);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    const auto& previous = rows[(i - 1) % 2];
    auto& current = rows[i % 2];
    const std::size_t first = i > band ? i - band : 1;
    const std::size_t last = std::min(b.size(), i + band);
    current[first - 1] = first == 1 ? std::min(i, far) : far;
    std::size_t best = current[first - 1];
    for (std::size_t j = first; j <= last; ++j) {
      const std::size_t substitution = previous[j - 1] + (a[i - 1] != b[j - 1]);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution, far});
      best = std::min(best, current[j]);
    }
    if (best > band) return limit + 1;
    if (last < b.size()) current[last + 1] = far;
  }
  return std::min(rows[a.size() % 2][b.size()], limit + 1);
}

// The listed names being compared, and what they have found so far.
struct CloseNames::Comparison {
  Comparison(const std::vector<std::string>& forms, std::vector<bool> wantedNames)
      : wanted(std::move(wantedNames)), lists(forms.size()), lastCompared(forms.size(), 0) {
    IndexDeletionForms(forms, wanted, index, filter);
  }

  // Hands every listed name with a form of hash `hash` (and some others) to `sink`.
  template <typename Sink>
  void ForEachName(std::uint32_t hash, Sink sink) const {
    const std::size_t bit = hash & (filter.size() * 64 - 1);
    if ((filter[bit / 64] >> (bit % 64) & 1) == 0) return;
    auto at = std::lower_bound(index.begin(), index.end(),
                               std::pair<std::uint32_t, std::uint32_t>(hash, 0));
    for (; at != index.end() && at->first == hash; ++at) sink(at->second);
  }

  std::vector<std::pair<std::uint32_t, std::uint32_t>> index;  // form hash, listed name
  std::vector<std::uint64_t> filter;
  std::vector<bool> wanted;
  std::vector<CloseList> lists;
  // Per name, the record that last compared it (counted from 1): a record's forms can find a
  // name more than once.
  std::vector<std::uint64_t> lastCompared;
  std::uint64_t compared = 0;
};

CloseNames::CloseNames(const std::vector<std::string>& folded, std::size_t mostKeptBytes)
    : forms_(folded), mostKeptBytes_(mostKeptBytes) {
  for (std::string& form : forms_) {
    std::transform(form.begin(), form.end(), form.begin(), [](char c) { return LookAlike(c); });
    if (Comparable(form)) {
      lengths_[static_cast<unsigned char>(form[0])] |= std::uint32_t{1} << form.size();
    }
  }
}

CloseNames::~CloseNames() = default;

void CloseNames::Keep(std::string_view name, std::string_view folded, bool sold) {
  // A name is shorter than a line (kLongestTextLine), so its length fits 16 bits.
  if (!Comparable(folded) || name.size() > std::numeric_limits<std::uint16_t>::max()) return;
  // Only a listed name with the same initial and a length within two can be close.
  const std::uint64_t lengths =
      std::uint64_t{lengths_[static_cast<unsigned char>(LookAlike(folded[0]))]} << kCloseDistance;
  if ((lengths & (std::uint64_t{0x1f} << folded.size())) == 0) return;
  if (live_) {
    std::array<char, kLongestCloseName> form;
    std::transform(folded.begin(), folded.end(), form.begin(), LookAlike);
    Compare(*live_, name, std::string_view(form.data(), folded.size()), sold);
    return;
  }
  kept_.push_back({static_cast<std::uint32_t>(text_.size()),
                   static_cast<std::uint16_t>(name.size()),
                   static_cast<std::uint8_t>(folded.size()), sold});
  text_ += name;
  for (char c : folded) text_ += LookAlike(c);
}

void CloseNames::NoteFit(std::size_t index, std::string_view name, bool sold) {
  if (!live_) {
    fits_.push_back({index, kept_.size(), std::string(name), sold});
  } else if (live_->wanted[index]) {
    NoteClose(live_->lists[index], "", "", name, sold);
  }
}

bool CloseNames::Full() const {
  return !live_ && text_.size() + kept_.size() * sizeof(Kept) >= mostKeptBytes_;
}

void CloseNames::CompareFromNow(const std::vector<bool>& wanted) {
  live_ = std::make_unique<Comparison>(forms_, wanted);
  Replay(*live_);
  std::string().swap(text_);
  std::vector<Kept>().swap(kept_);
  std::vector<Fit>().swap(fits_);
}

void CloseNames::Settle(std::size_t index) {
  if (live_) live_->wanted[index] = false;
}

std::vector<CloseList> CloseNames::Gather(const std::vector<bool>& wanted) const {
  if (live_) return live_->lists;
  Comparison comparison(forms_, wanted);
  Replay(comparison);
  return std::move(comparison.lists);
}

void CloseNames::Replay(Comparison& comparison) const {
  auto fit = fits_.begin();
  for (std::size_t k = 0; k <= kept_.size(); ++k) {
    // A fit was noted as its record came, before that record was compared.
    for (; fit != fits_.end() && fit->before == k; ++fit) {
      if (comparison.wanted[fit->index]) {
        NoteClose(comparison.lists[fit->index], "", "", fit->name, fit->sold);
      }
    }
    if (k == kept_.size()) break;
    const Kept& kept = kept_[k];
    const std::string_view name(text_.data() + kept.start, kept.nameLength);
    Compare(comparison, name, std::string_view(name.data() + name.size(), kept.formLength),
            kept.sold);
  }
}

void CloseNames::Compare(Comparison& comparison, std::string_view name, std::string_view form,
                         bool sold) const {
  const std::uint64_t record = ++comparison.compared;
  ForEachDeletionForm(form, [&](std::uint32_t hash) {
    comparison.ForEachName(hash, [&](std::size_t index) {
      if (comparison.lastCompared[index] == record) return;
      comparison.lastCompared[index] = record;
      // A slip of the pen rarely hits a genus's initial, so only names with the same one are
      // close.
      if (forms_[index][0] != form[0] || !comparison.wanted[index]) return;
      NoteClose(comparison.lists[index], forms_[index], form, name, sold);
    });
  });
}

}  // namespace enzsplit::enzcat
