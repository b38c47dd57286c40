#include "sitesearch/site_search.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <string>
#include <unordered_map>

#include "enzyme/enzyme.h"

namespace enzsplit {
namespace {

// A sequence letter's base as 0-3 (A C G T), or 4 for any other letter.
constexpr std::array<std::uint8_t, 256> kBaseCodes = [] {
  std::array<std::uint8_t, 256> codes{};
  codes.fill(4);
  codes['A'] = codes['a'] = 0;
  codes['C'] = codes['c'] = 1;
  codes['G'] = codes['g'] = 2;
  codes['T'] = codes['t'] = 3;
  return codes;
}();

// A sequence letter's base set (BaseSetOfSequenceLetter) by table, for the checks of long sites.
constexpr std::array<BaseSet, 256> kSequenceSets = [] {
  std::array<BaseSet, 256> sets{};
  for (unsigned letter = 0; letter < 256; ++letter) {
    const std::uint8_t code = kBaseCodes[letter];
    sets[letter] = code == 4 ? 0 : static_cast<BaseSet>(1u << code);
  }
  return sets;
}();

// Every base string of a window of sets, as numbers of two bits a base, the first base highest.
void ExpandWindow(const BaseSet* sets, std::size_t width, std::vector<std::uint32_t>& codes) {
  codes.assign(1, 0);
  std::vector<std::uint32_t> longer;
  for (std::size_t k = 0; k < width; ++k) {
    longer.clear();
    for (std::uint32_t code : codes) {
      for (std::uint32_t base = 0; base < 4; ++base) {
        if (sets[k] & (1u << base)) longer.push_back(code << 2 | base);
      }
    }
    codes.swap(longer);
  }
}

constexpr BaseSet kAnyBase = 15;

// The eight bases of a site longer than eight whose base strings are fewest, its most specific
// stretch: where it starts, and how many strings it stands for.
std::pair<std::size_t, std::size_t> MostSpecificWindow(const std::vector<BaseSet>& sets) {
  std::size_t best = 0, fewest = 0;
  for (std::size_t offset = 0; offset + 8 <= sets.size(); ++offset) {
    std::size_t strings = 1;
    for (std::size_t k = 0; k < 8; ++k) strings *= std::popcount(sets[offset + k]);
    if (offset == 0 || strings < fewest) {
      fewest = strings;
      best = offset;
    }
  }
  return {best, fewest};
}

// The bits of a site's letter that a window's base must have, two bits a base (A 00, C 01,
// G 10, T 11): all of a single base, one of a letter of two bases that share a bit (R: A or G,
// low bit 0; Y: C or T; M: A or C, high bit 0; K: G or T), none of N. Others (S, W and the
// letters of three bases) cannot be told this way: nothing.
std::optional<std::pair<std::uint64_t, std::uint64_t>> MaskOf(BaseSet set) {
  if (set == kAnyBase) return std::pair<std::uint64_t, std::uint64_t>{0, 0};
  if (std::popcount(set) == 1) {
    return std::pair<std::uint64_t, std::uint64_t>{3, std::countr_zero(set)};
  }
  switch (set) {
    case 0b0101:
      return std::pair<std::uint64_t, std::uint64_t>{1, 0};  // A or G
    case 0b1010:
      return std::pair<std::uint64_t, std::uint64_t>{1, 1};  // C or T
    case 0b0011:
      return std::pair<std::uint64_t, std::uint64_t>{2, 0};  // A or C
    case 0b1100:
      return std::pair<std::uint64_t, std::uint64_t>{2, 2};  // G or T
    default:
      return std::nullopt;
  }
}

std::size_t StringsOf(const std::vector<BaseSet>& sets, std::size_t from, std::size_t to) {
  std::size_t strings = 1;
  for (std::size_t k = from; k < to; ++k) strings *= std::popcount(sets[k]);
  return strings;
}

// Where a site longer than eight is kept.
enum class LongKey {
  kEnd,       // under its last eight bases, told at its last base by one comparison
  kTail,      // under its last three, in the small table of the sites full of N's
  kSpecific,  // under its most specific eight bases, checked letter by letter
};

// A site that fits the 32 bases a pass keeps, every letter of which the window's bits tell
// (MaskOf), is told at its last base by one comparison: kept under its last eight bases when
// they stand for few strings, else (a site full of N's: GCCNNNNNGGC, CCNNNNNNNGG) under its last
// three, when at most the first of them is N, in a table of 64 strings that costs a pass next to
// nothing. Else under its most specific eight.
LongKey KeyOfLong(const std::vector<BaseSet>& sets) {
  const std::size_t length = sets.size();
  const bool windowDecides = length <= 32 && std::all_of(sets.begin(), sets.end(), [](BaseSet set) {
                               return MaskOf(set).has_value();
                             });
  if (windowDecides && StringsOf(sets, length - 8, length) <= 16) return LongKey::kEnd;
  if (windowDecides &&
      std::none_of(sets.end() - 2, sets.end(), [](BaseSet set) { return set == kAnyBase; })) {
    return LongKey::kTail;
  }
  return LongKey::kSpecific;
}

// For a palindromic site (its core, the N's at its ends set aside, reads the same on the other
// strand): where its top-strand reading starts, counted from the start of its bottom-strand
// reading, which has the top's end N's at its other end. 0 when the N's at both ends are as
// many, and the two readings one.
std::int32_t TopReadingFromBottom(std::string_view bases) {
  const std::size_t first = bases.find_first_not_of('N');
  if (first == std::string_view::npos) return 0;
  const std::size_t after = bases.size() - 1 - bases.find_last_not_of('N');
  return static_cast<std::int32_t>(after) - static_cast<std::int32_t>(first);
}

// The letters of `bases` other than A, C, G and T (either case), in a loop the compiler
// vectorises: a letter with bit 5 set is A, C, G or T only where it is a, c, g or t. Counted a
// block at a time in 32 bits, which the vectors hold more of than 64-bit counts.
std::size_t NotBases(std::string_view bases) {
  std::size_t count = 0;
  for (std::size_t from = 0; from < bases.size(); from += 4096) {
    const std::string_view block = bases.substr(from, 4096);
    std::uint32_t inBlock = 0;
    for (const char letter : block) {
      const unsigned small = static_cast<unsigned char>(letter) | 0x20u;
      inBlock += static_cast<std::uint32_t>((small != 'a') & (small != 'c') & (small != 'g') &
                                            (small != 't'));
    }
    count += inBlock;
  }
  return count;
}

std::vector<BaseSet> SetsOf(std::string_view bases) {
  std::vector<BaseSet> sets;
  for (char letter : bases) sets.push_back(BaseSetOfIupacLetter(letter));
  return sets;
}

std::vector<BaseSet> OtherStrand(const std::vector<BaseSet>& sets) {
  std::vector<BaseSet> other(sets.rbegin(), sets.rend());
  for (BaseSet& set : other) set = ComplementSet(set);
  return other;
}

}  // namespace

std::size_t SiteSearch::EntriesOf(std::string_view bases) {
  const std::vector<BaseSet> sets = SetsOf(bases);
  const std::size_t entries = EntriesOfSets(sets);
  if (!CorePalindromic(bases) || TopReadingFromBottom(bases) == 0) return entries;
  return entries + EntriesOfSets(OtherStrand(sets));
}

std::size_t SiteSearch::EntriesOfSets(const std::vector<BaseSet>& sets) {
  if (sets.size() > static_cast<std::size_t>(kWindow)) {
    switch (KeyOfLong(sets)) {
      case LongKey::kEnd:
        return StringsOf(sets, sets.size() - 8, sets.size());
      case LongKey::kTail:
        return StringsOf(sets, sets.size() - 3, sets.size());
      case LongKey::kSpecific:
        return MostSpecificWindow(sets).second;
    }
  }
  // A short site is under every string of the bases before it, and in the table of its length.
  std::size_t own = 1;
  for (BaseSet set : sets) own *= static_cast<std::size_t>(std::popcount(set));
  return (own << (2 * (kWindow - sets.size()))) + (sets.size() < kWindow ? own : 0);
}

SiteSearch::SiteSearch(const std::vector<EnzymeSite>& enzymes)
    : keys_(kTailKeys + 1), enzymes_(enzymes.size()), searchedAs_(enzymes.size()) {
  // Enzymes of one site (isoschizomers: most of a REBASE catalogue) are searched once, as the
  // first of them; the others get its hits.
  std::unordered_map<std::string, std::uint32_t> firstOfSite;
  for (std::uint32_t index = 0; index < enzymes.size(); ++index) {
    const EnzymeSite& enzyme = enzymes[index];
    searchedAs_[index] = firstOfSite.emplace(enzyme.bases, index).first->second;
    if (searchedAs_[index] != index) {
      longest_ = std::max(longest_, enzyme.bases.size());
      shortest_ = std::min(shortest_, enzyme.bases.size());
      continue;
    }
    ++searched_;
    std::vector<BaseSet> sets = SetsOf(enzyme.bases);
    longest_ = std::max(longest_, sets.size());
    shortest_ = std::min(shortest_, sets.size());
    std::vector<BaseSet> other = OtherStrand(sets);
    AddPattern(index, false, std::move(sets), keys_);
    if (!enzyme.palindromic) {
      AddPattern(index, true, std::move(other), keys_);
    } else if (const std::int32_t top = TopReadingFromBottom(enzyme.bases); top != 0) {
      AddPattern(index, true, std::move(other), keys_, top);
    }
  }
  tables_ = MakeTables(nullptr, nullptr);
}

SiteSearch::Tables SiteSearch::MakeTables(const std::vector<EnzymeHits>* capped,
                                          const std::vector<bool>* only) const {
  Tables tables;
  const auto live = [&](std::uint32_t index) {
    const std::uint32_t enzyme = patterns_[index].enzyme;
    return (capped == nullptr || !(*capped)[enzyme].more) && (only == nullptr || (*only)[enzyme]);
  };
  // The window is as wide as the widest key: a catalogue of four- and five-base sites looks up
  // five bases, in a table that stays in the processor's nearest cache.
  tables.width = 1;
  for (int width = 1; width <= kWindow; ++width) {
    if (std::any_of(keys_[width].begin(), keys_[width].end(),
                    [&](const auto& key) { return live(key.second); })) {
      tables.width = width;
    }
  }
  Keys padded;
  for (int width = 1; width <= tables.width; ++width) {
    if (width < tables.width) FillTable(tables.shortSites[width], width, keys_[width], live);
    const std::uint32_t before = std::uint32_t{1} << (2 * (tables.width - width));
    for (const auto& [key, index] : keys_[width]) {
      for (std::uint32_t prefix = 0; prefix < before; ++prefix) {
        padded.emplace_back(prefix << (2 * width) | key, index);
      }
    }
  }
  FillTable(tables.window, tables.width, padded, live);
  FillTable(tables.tails, kTail, keys_[kTailKeys], live);
  // The length whose sites full of N's have the most strings of their last bases is told by
  // pairs of strings; the rest by their last bases.
  std::array<std::size_t, 33> strings{};
  for (const auto& [key, index] : keys_[kTailKeys]) {
    if (live(index)) ++strings[patterns_[index].sets.size()];
  }
  const auto paired =
      static_cast<std::size_t>(std::max_element(strings.begin(), strings.end()) - strings.begin());
  tables.pairShift = static_cast<std::uint32_t>(2 * (paired - kTail));
  std::vector<std::uint32_t> firsts;
  for (const auto& [key, index] : keys_[kTailKeys]) {
    if (!live(index)) continue;
    const std::vector<BaseSet>& sets = patterns_[index].sets;
    if (sets.size() != paired) {
      tables.direct |= std::uint64_t{1} << key;
      continue;
    }
    firsts.clear();
    ExpandWindow(sets.data(), kTail, firsts);
    for (const std::uint32_t first : firsts) {
      const std::uint32_t pair = first << (2 * kTail) | key;
      tables.pairs[pair >> 6] |= std::uint64_t{1} << (pair & 63);
    }
  }
  return tables;
}

template <typename Live>
void SiteSearch::FillTable(Table& table, int width, const Keys& keys, const Live& live) const {
  const std::size_t strings = std::size_t{1} << (2 * width);
  // Counted by base string, then placed: the entries grouped by base string without a sort.
  std::vector<std::uint32_t> firsts(strings + 1, 0);
  table.used.assign((strings + 63) / 64, 0);
  table.slots.assign(strings, 0);
  for (const auto& [key, index] : keys) {
    if (live(index)) ++firsts[key + 1];
  }
  for (std::size_t k = 1; k < firsts.size(); ++k) firsts[k] += firsts[k - 1];
  std::vector<Entry> grouped(firsts[strings]);
  std::vector<std::uint32_t> next(firsts.begin(), firsts.end() - 1);
  for (const auto& [key, index] : keys) {
    if (!live(index)) continue;
    const Pattern& pattern = patterns_[index];
    table.used[key >> 6] |= std::uint64_t{1} << (key & 63);
    const Strand strand = !pattern.bottom           ? Strand::kTop
                          : pattern.topReading == 0 ? Strand::kBottom
                                                    : Strand::kOtherReading;
    grouped[next[key]++] = {index,  pattern.enzyme, pattern.shift,
                            strand, pattern.whole,  pattern.windowDecides,
                            false,  pattern.care,   pattern.bases};
  }
  table.any = !grouped.empty();
  // Room for them all at once: grown entry by entry, the list would take up to twice as much
  // beside `grouped` (a whole release's tables, some tens of MiB).
  table.entries.clear();
  table.entries.reserve(grouped.size());
  for (std::size_t key = 0; key < strings; ++key) {
    const std::uint32_t first = firsts[key], end = firsts[key + 1];
    if (first == end) continue;
    const Entry& only = grouped[first];
    if (end - first == 1 && only.whole && !only.windowDecides &&
        only.strand != Strand::kOtherReading && only.enzyme < kInlineEnzymes &&
        only.shift < kInlineShifts) {
      const bool bottom = only.strand == Strand::kBottom;
      table.slots[key] = kInline | only.enzyme | only.shift << 20 | std::uint32_t{bottom} << 28;
      continue;
    }
    table.slots[key] = static_cast<std::uint32_t>(table.entries.size());
    table.entries.insert(table.entries.end(), grouped.begin() + first, grouped.begin() + end);
    table.entries.back().last = true;
  }
}

void SiteSearch::AddPattern(std::uint32_t enzyme, bool bottom, std::vector<BaseSet> sets,
                            std::vector<Keys>& keys, std::int32_t topReading) {
  const auto index = static_cast<std::uint32_t>(patterns_.size());
  std::vector<std::uint32_t> codes;
  std::uint32_t shift;
  if (sets.size() <= static_cast<std::size_t>(kWindow)) {
    // A short site under its own bases; the window's table has it under every string of bases
    // before them too (MakeTables).
    ExpandWindow(sets.data(), sets.size(), codes);
    shift = static_cast<std::uint32_t>(sets.size() - 1);
    for (std::uint32_t code : codes) keys[sets.size()].emplace_back(code, index);
    codes.clear();
  } else {
    const LongKey kept = KeyOfLong(sets);
    const std::size_t length = sets.size();
    const std::size_t from = kept == LongKey::kSpecific ? MostSpecificWindow(sets).first
                             : kept == LongKey::kEnd    ? length - kWindow
                                                        : length - kTail;
    const std::size_t width = kept == LongKey::kTail ? kTail : kWindow;
    ExpandWindow(sets.data() + from, width, codes);
    shift = static_cast<std::uint32_t>(from + width - 1);
    if (kept == LongKey::kTail) {
      for (std::uint32_t code : codes) keys[kTailKeys].emplace_back(code, index);
      codes.clear();
    }
  }
  for (std::uint32_t code : codes) keys[kWindow].emplace_back(code, index);
  const bool whole = sets.size() <= static_cast<std::size_t>(kWindow);
  // Keyed at its end, a site whose every letter the window's bits tell is told by them alone.
  const bool windowDecides =
      !whole && shift + 1 == sets.size() && sets.size() <= 32 &&
      std::all_of(sets.begin(), sets.end(), [](BaseSet set) { return MaskOf(set).has_value(); });
  // The letters up to the key's last base that the window's bits tell, as the last 32 bases
  // are kept: a candidate whose bases there differ is no hit, told with one comparison.
  std::uint64_t care = 0, single = 0;
  for (std::size_t k = 0; k <= shift && k < sets.size(); ++k) {
    const std::size_t back = shift - k;  // bases before the key's last
    const auto mask = MaskOf(sets[k]);
    if (back >= 32 || !mask) continue;
    care |= mask->first << (2 * back);
    single |= mask->second << (2 * back);
  }
  patterns_.push_back(
      {enzyme, bottom, whole, windowDecides, shift, std::move(sets), care, single, topReading});
}

inline void SiteSearch::Keep(Pass& pass, std::uint32_t enzyme, std::size_t start, bool bottom) {
  if (start < pass.keepFrom || start >= pass.keepTo) return;  // another piece's
  EnzymeHits& found = pass.hits[enzyme];
  if (found.found++ == 0) pass.withHits.push_back(enzyme);
  if (found.size() >= pass.cap) {
    if (!found.more) {
      found.more = true;
      ++pass.capped;
    }
  } else if (pass.kept < pass.hitsHeld) {
    found.push_back({static_cast<std::uint32_t>(start), bottom});
    ++pass.kept;
  }
}

bool SiteSearch::TopReadingFits(const Pass& pass, const Entry& entry, std::size_t start) const {
  const Pattern& pattern = patterns_[entry.pattern];
  const auto size = static_cast<long long>(pass.bases.size());
  const auto length = static_cast<long long>(pattern.sets.size());
  const auto bottom = static_cast<long long>(start);
  const long long top = bottom + pattern.topReading;
  if (!pass.circular && (top < 0 || top + length > size)) return false;
  // The bottom reading's letters are all bases (it matched); the top reading's beyond them must
  // be too.
  const long long from = top < bottom ? top : bottom + length;
  const long long to = top < bottom ? bottom : top + length;
  for (long long at = from; at < to; ++at) {
    const char letter = pass.bases[static_cast<std::size_t>((at % size + size) % size)];
    if (kSequenceSets[static_cast<unsigned char>(letter)] == 0) return false;
  }
  return true;
}

inline void SiteSearch::KeepIfHit(Pass& pass, const Entry& entry, std::size_t position,
                                  std::uint64_t window, std::size_t known) const {
  const std::size_t size = pass.bases.size();
  if (position < entry.shift) return;
  const std::size_t start = position - entry.shift;
  if (start >= size) return;  // found again past the origin: it was taken at its start
  // A site longer than a circle would read a base twice (past the origin only: within the
  // bases, the window is never longer than they are).
  if (entry.shift >= size) return;
  if (entry.windowDecides) {
    // Bases all since the last letter that is no base, its single bases as the site's.
    if (known <= entry.shift || (window & entry.care) != entry.bases) return;
  } else if (!entry.whole) {
    if ((window & entry.care) != entry.bases) return;
    const Pattern& pattern = patterns_[entry.pattern];
    const std::size_t length = pattern.sets.size();
    if (start + length > size && (!pass.circular || length > size)) return;
    for (std::size_t k = 0; k < length; ++k) {
      const std::size_t at = start + k < size ? start + k : (start + k) % size;
      if ((kSequenceSets[static_cast<unsigned char>(pass.bases[at])] & pattern.sets[k]) == 0) {
        return;
      }
    }
  }
  if (entry.strand == Strand::kOtherReading && TopReadingFits(pass, entry, start)) return;
  Keep(pass, entry.enzyme, start, entry.strand != Strand::kTop);
}

inline void SiteSearch::KeepHitsUnder(Pass& pass, const Table& table, std::uint32_t key,
                                      std::size_t position, std::uint64_t window,
                                      std::size_t known) const {
  const std::uint32_t slot = table.slots[key];
  if (slot & kInline) {
    const std::size_t shift = slot >> 20 & (kInlineShifts - 1);
    if (position < shift || shift >= pass.bases.size()) return;  // longer than a circle
    const std::size_t start = position - shift;
    if (start >= pass.bases.size()) return;  // found again past the origin
    Keep(pass, slot & (kInlineEnzymes - 1), start, (slot >> 28 & 1) != 0);
    return;
  }
  const Entry* entry = table.entries.data() + slot;
  do {
    KeepIfHit(pass, *entry, position, window, known);
  } while (!(entry++)->last);
}

inline void SiteSearch::KeepHitsAt(Pass& pass, std::size_t position, std::uint64_t window,
                                   std::size_t known, bool tailMayEnd) const {
  const Tables& tables = *pass.tables;
  if (tailMayEnd) {
    KeepHitsUnder(pass, tables.tails, static_cast<std::uint32_t>(window & 63), position, window,
                  known);
  }
  const auto width = static_cast<std::size_t>(tables.width);
  const auto last = static_cast<std::uint32_t>(window & ((std::uint32_t{1} << (2 * width)) - 1));
  if (known >= width) {
    if (tables.window.Has(last)) KeepHitsUnder(pass, tables.window, last, position, window, known);
    return;
  }
  for (std::size_t shorter = shortest_; shorter <= known; ++shorter) {
    const Table& table = tables.shortSites[shorter];
    const std::uint32_t key = last & ((1u << (2 * shorter)) - 1);
    if (!table.empty() && table.Has(key)) KeepHitsUnder(pass, table, key, position, window, known);
  }
}

template <bool kAcrossOrigin, bool kTails>
void SiteSearch::Scan(Pass& pass, std::size_t from, std::size_t to) const {
  const std::string_view bases = pass.bases;
  const std::size_t size = bases.size();
  const Tables& tables = *pass.tables;
  std::uint64_t window = pass.window;
  std::size_t known = pass.known;
  const std::uint64_t direct = tables.direct;
  const std::uint32_t pairShift = tables.pairShift;
  const std::array<std::uint64_t, 64>& pairs = tables.pairs;
  const auto width = static_cast<std::size_t>(tables.width);
  const std::uint32_t mask = (std::uint32_t{1} << (2 * width)) - 1;
  // Whether a site ends with the window's last bases: its bits read here once, as the compiler
  // cannot tell that a hit taken leaves the tables as they are.
  const std::uint64_t* const windowBits = tables.window.used.data();
  const auto windowHas = [windowBits](std::uint32_t key) {
    return ((windowBits[key >> 6] >> (key & 63)) & 1) != 0;
  };
  std::size_t ambiguousBases = 0;
  std::size_t position = from;
  while (position < to) {
    // The bases where nothing can end go by in this loop, which calls nothing, so that all it
    // keeps stays in registers; it stops at a base where a site may end.
    bool tailMayEnd = false;
    for (; position < to; ++position) {
      const char letter = kAcrossOrigin ? bases[position % size] : bases[position];
      const std::uint8_t code = kBaseCodes[static_cast<unsigned char>(letter)];
      if (code == 4) {
        if (!kAcrossOrigin) ++ambiguousBases;
        known = 0;
        continue;
      }
      ++known;
      window = window << 2 | code;
      // The sites full of N's: a bit of one word says whether one ends here by its last three
      // bases, or, for those of one length, by its first three and last three.
      if (kTails && known >= static_cast<std::size_t>(kTail)) {
        const auto tail = static_cast<std::uint32_t>(window & 63);
        const auto pair = static_cast<std::uint32_t>(window >> pairShift & 63) << 6 | tail;
        if (((direct >> tail | pairs[pair >> 6] >> (pair & 63)) & 1) != 0) {
          tailMayEnd = true;
          break;
        }
      }
      // Fewer bases than the window's since a letter that is no base: the shorter sites, below.
      if (known < width) break;
      const auto last = static_cast<std::uint32_t>(window & mask);
      if (windowHas(last)) break;
    }
    if (position == to) break;
    KeepHitsAt(pass, position, window, known, tailMayEnd);
    ++position;
    if (pass.capped == pass.searched &&
        EndOnceAllCapped<kAcrossOrigin>(pass, position, ambiguousBases)) {
      break;
    }
  }
  pass.ambiguousBases += ambiguousBases;
  pass.window = window;
  pass.known = known;
}

template <bool kAcrossOrigin>
bool SiteSearch::EndOnceAllCapped(Pass& pass, std::size_t position, std::size_t& ambiguousBases) {
  if (pass.searched == 0) return false;
  if (!kAcrossOrigin) ambiguousBases += NotBases(pass.bases.substr(position));
  pass.ended = true;
  return true;
}

template <bool kAcrossOrigin>
void SiteSearch::ScanStretch(Pass& pass, std::size_t from, std::size_t to) const {
  // Without sites full of N's (none in the catalogue, or all past the count), a pass looks for
  // none at each base.
  if (pass.tables->tails.used[0] != 0) {
    Scan<kAcrossOrigin, true>(pass, from, to);
  } else {
    Scan<kAcrossOrigin, false>(pass, from, to);
  }
}

std::size_t SiteSearch::SearchedAmong(const std::vector<bool>* only) const {
  if (only == nullptr) return searched_;
  std::size_t searched = 0;
  for (std::size_t index = 0; index < enzymes_; ++index) {
    searched += searchedAs_[index] == index && (*only)[index];
  }
  return searched;
}

void SiteSearch::Empty(std::vector<EnzymeHits>& hits, std::vector<std::uint32_t>& withHits) const {
  // Emptied, not made anew: the lists keep what they had room for, so a file of many short
  // records (reads) costs no allocation a record. Only those the last Find filled have anything.
  if (hits.size() != enzymes_) {
    hits.assign(enzymes_, {});
    withHits.clear();
  }
  for (std::uint32_t index : withHits) hits[index].clear();
  withHits.clear();
}

std::size_t SiteSearch::FindPiece(std::string_view bases, bool circular, std::size_t from,
                                  std::size_t to, std::vector<EnzymeHits>& hits,
                                  std::vector<std::uint32_t>& withHits,
                                  std::size_t hitsHeld) const {
  Empty(hits, withHits);
  const std::size_t size = bases.size();
  if (patterns_.empty()) {
    const auto piece = bases.substr(from, to - from);
    return static_cast<std::size_t>(std::count_if(piece.begin(), piece.end(), [](char letter) {
      return kBaseCodes[static_cast<unsigned char>(letter)] == 4;
    }));
  }
  Pass pass{bases, circular, SIZE_MAX, hitsHeld, hits, withHits, &tables_};
  pass.keepFrom = from;
  pass.keepTo = to;
  // Read from the piece's first base as from a sequence's: a hit that starts there has all its
  // bases read, and those before it are another piece's.
  ScanStretch<false>(pass, from, to);
  const std::size_t ambiguousBases = pass.ambiguousBases;
  // On by the longest site less one base, for the sites that start in the piece and end past
  // it: across the origin of a circle, as Find reads on there.
  const std::size_t end = to + longest_ - 1;
  ScanStretch<false>(pass, to, std::min(size, end));
  if (circular && end > size) ScanStretch<true>(pass, size, end);
  for (std::uint32_t index : withHits) hits[index].Sort();
  return ambiguousBases;
}

std::size_t SiteSearch::Find(std::string_view bases, bool circular, std::size_t cap,
                             std::vector<EnzymeHits>& hits, std::vector<std::uint32_t>& withHits,
                             std::size_t hitsHeld, const std::vector<bool>* only) const {
  Empty(hits, withHits);
  const std::size_t size = bases.size();
  if (size == 0 || patterns_.empty()) return NotBases(bases);
  Pass pass{bases, circular, cap, hitsHeld, hits, withHits, &tables_};
  pass.searched = SearchedAmong(only);
  Tables chosen;
  if (only != nullptr) {
    chosen = MakeTables(nullptr, only);
    pass.tables = &chosen;
  }
  // The sequence a stretch at a time: once enzymes have as many hits as are kept, the tables are
  // made again without them, so that the rest of a genome costs the enzymes still counted only.
  constexpr std::size_t kStretch = std::size_t{1} << 20;
  Tables pruned;
  std::size_t cappedInTables = 0;
  for (std::size_t from = 0; from < size; from += kStretch) {
    ScanStretch<false>(pass, from, std::min(size, from + kStretch));
    if (pass.ended) break;
    // After the first stretch of a long sequence, each list gets room for the hits the rest
    // will likely add: a genome's millions of hits are then not copied each time a list grows.
    // A search of chosen enzymes has been given the room their hits need.
    if (from == 0 && size > 2 * kStretch && only == nullptr) {
      std::size_t room = 0;
      const auto likely = [&](const EnzymeHits& found) {
        return std::min(found.size() * (size / kStretch) + found.size() / 4 + 16, cap);
      };
      for (const std::uint32_t index : withHits) room += likely(hits[index]);
      // Past hitsHeld, each list its share of it: lists that never grow hold no more than
      // hitsHeld, not the twice as much a list growing by doubling can take.
      for (const std::uint32_t index : withHits) {
        const std::size_t share =
            room <= hitsHeld ? likely(hits[index])
                             : static_cast<std::size_t>(static_cast<double>(hitsHeld) *
                                                        static_cast<double>(likely(hits[index])) /
                                                        static_cast<double>(room));
        hits[index].reserve(share);
      }
    }
    if (pass.capped > cappedInTables && from + kStretch < size) {
      pruned = MakeTables(&hits, only);
      pass.tables = &pruned;
      cappedInTables = pass.capped;
    }
  }
  // A circular sequence is read on past its end by the longest site less one base, so that the
  // sites that start before the origin and end after it are found; a hit starts within it.
  if (circular && !pass.ended) ScanStretch<true>(pass, size, size + longest_ - 1);
  for (std::uint32_t index : withHits) hits[index].Sort();
  return pass.ambiguousBases;
}

}  // namespace enzsplit
