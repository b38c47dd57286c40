#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "sitesearch/enzyme_hits.h"
#include "sitesearch/enzyme_site.h"

namespace enzsplit {

// Finds the sites of every enzyme of a catalogue, on both strands, in one pass over a sequence.
// The pass keeps the last 32 bases as a number and looks its last bases up in one table, as
// many as the widest key has (eight at most; five for a catalogue of four- and five-base
// sites): each site has an entry under every base string its key stands for (a site of up to
// eight bases, its own bases after any others; a longer one, its last eight or its most specific
// eight), so that a lookup finds the sites whose key ends there; a longer site is then told by a
// comparison of the number, or checked letter by letter. Sites full of N's (GCCNNNNNGGC) would
// fill that table: they are kept under their last three bases in one of 64 strings. Just after
// a letter other than A, C, G or T fewer bases than the window's are known: there, tables of the
// short sites' own lengths serve.
class SiteSearch {
 public:
  explicit SiteSearch(const std::vector<EnzymeSite>& enzymes);

  // The hits in `bases` of the enzymes searched (index as given); a circular sequence's sites
  // across its origin too. At most `cap` hits are kept for an enzyme. An enzyme whose site an
  // enzyme before it has is not searched again: HitsOf gives its hits. Returns the number of
  // letters of `bases` other than A, C, G and T (either case).
  // `withHits` lists the enzymes searched that have hits, in the order their first hits were
  // found; given back to the next Find with the same `hits`, it lets that Find empty only those
  // lists, so a file of many short records (reads) costs per record what its hits cost, not the
  // catalogue's size.
  // At most `hitsHeld` hits are kept in all: past it, hits are only counted (`found`), so that a
  // caller can search again for fewer enzymes at a time. `only`, by enzyme searched, limits the
  // search to those it marks.
  std::size_t Find(std::string_view bases, bool circular, std::size_t cap,
                   std::vector<EnzymeHits>& hits, std::vector<std::uint32_t>& withHits,
                   std::size_t hitsHeld = SIZE_MAX, const std::vector<bool>* only = nullptr) const;
  // The hits that start within bases [from, to) of `bases`, as Find (with no cap) finds them in
  // the whole of `bases`, whose bases about the piece the search reads as Find does: a long
  // record searched a piece at a time, by several threads, gives one search's hits, the pieces'
  // lists one after another. Of a circular record, a piece that ends within the longest site
  // of its end reads on across the origin. Returns the letters of the piece that are no base.
  std::size_t FindPiece(std::string_view bases, bool circular, std::size_t from, std::size_t to,
                        std::vector<EnzymeHits>& hits, std::vector<std::uint32_t>& withHits,
                        std::size_t hitsHeld = SIZE_MAX) const;
  // The lists a search fills emptied (those `withHits` lists), and sized for this search.
  void Empty(std::vector<EnzymeHits>& hits, std::vector<std::uint32_t>& withHits) const;
  // The hits of enzyme `index` after Find filled `hits`.
  const EnzymeHits& HitsOf(const std::vector<EnzymeHits>& hits, std::size_t index) const {
    return hits[searchedAs_[index]];
  }

  // The enzyme of the same site searched for enzyme `index` (itself when it is the first).
  std::uint32_t SearchedAs(std::size_t index) const { return searchedAs_[index]; }

  std::size_t longestSite() const { return longest_; }

  // How many entries the tables give one strand of a site of `bases` (IUPAC): what it costs in
  // memory, some 50 bytes an entry. A site of many N's stands for many base strings. For a
  // palindromic site whose N's are not the same at both ends, both its readings (it is searched
  // as both).
  static std::size_t EntriesOf(std::string_view bases);

 private:
  static constexpr int kWindow = 8;
  static constexpr int kTail = 3;
  static constexpr int kTailKeys = kWindow + 1;  // where keys_ holds the tails' keys
  struct Pattern {
    std::uint32_t enzyme;
    bool bottom;
    bool whole;           // the site lies within its window: an entry found is a hit
    bool windowDecides;   // its key is its end and `care` holds all of it but N's: the
                          // window's bits alone decide a hit
    std::uint32_t shift;  // the site starts this many bases before its window's last base
    std::vector<BaseSet> sets;
    // The site's single bases read up to its window's last base, as the last 32 bases are kept
    // (two bits each): a candidate whose bases there differ is no hit, told with one comparison.
    std::uint64_t care = 0;
    std::uint64_t bases = 0;
    // A palindromic site whose N's are not the same at both ends is searched as its reading on
    // the bottom strand too, where its top-strand reading (starting this many bases from this
    // one's start) does not lie whole within the bases: near a linear end, or where a letter
    // that is no base falls among its N's. 0 for every other pattern.
    std::int32_t topReading = 0;
  };
  // The strand a table's entry reads: the top, the bottom, or the bottom as the other reading of
  // a palindromic site (Pattern::topReading), a hit only where the top's does not fit.
  enum class Strand : std::uint8_t { kTop, kBottom, kOtherReading };
  // A pattern as a table holds it: what a hit of a whole site needs, without a look at the
  // pattern itself (32 bytes, two to a cache line).
  struct Entry {
    std::uint32_t pattern;
    std::uint32_t enzyme;
    std::uint32_t shift;
    Strand strand;
    bool whole;
    bool windowDecides;
    bool last;  // the last entry of its base string
    std::uint64_t care;
    std::uint64_t bases;
  };
  // Patterns by the base string of a window, two bits a base. A bit per base string says whether
  // it has any, which spares most lookups a cache miss. Its slot then holds, for a string of one
  // whole site (most strings of a catalogue of six-base sites), that site's hit itself: enzyme,
  // shift and strand (kInline set), so that the lookup costs one miss, not two; else the index
  // of its first entry, its entries following up to the one marked last.
  static constexpr std::uint32_t kInline = std::uint32_t{1} << 31;
  static constexpr std::uint32_t kInlineEnzymes = std::uint32_t{1} << 20;
  static constexpr std::uint32_t kInlineShifts = 256;
  struct Table {
    std::vector<std::uint32_t> slots;
    std::vector<Entry> entries;
    std::vector<std::uint64_t> used;
    bool any = false;
    bool empty() const { return !any; }
    bool Has(std::uint32_t key) const { return (used[key >> 6] >> (key & 63)) & 1; }
  };
  // Every table of a search: the one of eight bases, and those of the sites of 1-7 bases.
  struct Tables {
    int width;  // the window's: the widest key's bases
    Table window;
    std::array<Table, kWindow> shortSites;
    Table tails;  // the sites full of N's, by their last kTail bases
    // Those sites' last kTail bases match one place in four or five of a random sequence, and
    // most matches are no site: a branch the processor guesses wrong at every one. The sites of
    // the length with the most such strings (GCNNNNNNNGC's: two bases at each end) are told
    // instead by their first and last kTail bases together, a bit for each pair (`pairs`,
    // first bases at `pairShift`); the others by their last bases alone (`direct`).
    std::uint64_t direct = 0;
    std::uint32_t pairShift = 0;
    std::array<std::uint64_t, 64> pairs{};
  };
  using Keys = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // base string, pattern
  // What a pass carries from one stretch of the sequence to the next.
  struct Pass {
    std::string_view bases;
    bool circular;
    std::size_t cap;
    std::size_t hitsHeld;  // the most hits kept, all enzymes together
    std::vector<EnzymeHits>& hits;
    std::vector<std::uint32_t>& withHits;
    const Tables* tables;
    std::uint64_t window = 0;        // the last 32 bases, two bits each
    std::size_t known = 0;           // bases read since the last letter that is no base
    std::size_t ambiguousBases = 0;  // letters that are no base
    std::size_t capped = 0;          // enzymes whose hits reached the cap
    std::size_t kept = 0;            // hits kept, all enzymes together
    // Only the hits that start within [keepFrom, keepTo) are taken: a piece's.
    std::size_t keepFrom = 0;
    std::size_t keepTo = SIZE_MAX;
    std::size_t searched = 0;  // enzymes searched: once all are capped, the search ends
    bool ended = false;        // they are: the rest only had its letters counted
  };

  static std::size_t EntriesOfSets(const std::vector<BaseSet>& sets);
  void AddPattern(std::uint32_t enzyme, bool bottom, std::vector<BaseSet> sets,
                  std::vector<Keys>& keys, std::int32_t topReading = 0);
  // The tables of the patterns of the enzymes not yet `capped` (all, when none is given) among
  // those `only` marks (all, when none is given).
  Tables MakeTables(const std::vector<EnzymeHits>* capped, const std::vector<bool>* only) const;
  template <typename Live>
  void FillTable(Table& table, int width, const Keys& keys, const Live& live) const;
  template <bool kAcrossOrigin, bool kTails>
  void Scan(Pass& pass, std::size_t from, std::size_t to) const;
  // Ends the pass once every enzyme searched has reached the cap, past `position`, where a hit
  // was just taken: no further hit would be kept, so the rest of the bases (within them, not
  // past the origin) only has its letters that are no base counted. True when it ended.
  // The enzymes searched (the first of each site) among those `only` marks (all, when none is
  // given).
  std::size_t SearchedAmong(const std::vector<bool>* only) const;
  template <bool kAcrossOrigin>
  static bool EndOnceAllCapped(Pass& pass, std::size_t position, std::size_t& ambiguousBases);
  template <bool kAcrossOrigin>
  void ScanStretch(Pass& pass, std::size_t from, std::size_t to) const;
  // The hits that may end at `position`, where a scan stopped: of the sites full of N's when
  // `tailMayEnd`, then of the window's table, or (fewer bases `known` than the window's) of the
  // short sites' tables.
  void KeepHitsAt(Pass& pass, std::size_t position, std::uint64_t window, std::size_t known,
                  bool tailMayEnd) const;
  // The hits that end at `position` of the sites `table` holds under base string `key`, kept
  // or counted (Keep).
  void KeepHitsUnder(Pass& pass, const Table& table, std::uint32_t key, std::size_t position,
                     std::uint64_t window, std::size_t known) const;
  // The hit of `entry`'s pattern ending at `position`, if the bases there are its site.
  void KeepIfHit(Pass& pass, const Entry& entry, std::size_t position, std::uint64_t window,
                 std::size_t known) const;
  // Whether the top-strand reading of the palindromic site whose bottom-strand reading `entry`
  // found at `start` lies whole within the bases, and so is the hit there.
  bool TopReadingFits(const Pass& pass, const Entry& entry, std::size_t start) const;
  // A hit of the site searched for `enzyme`, starting at `start`: kept or counted.
  static void Keep(Pass& pass, std::uint32_t enzyme, std::size_t start, bool bottom);

  std::vector<Pattern> patterns_;
  // By key width: kWindow for every site but those full of N's, 1-7 for the short ones too,
  // kTailKeys for those full of N's.
  std::vector<Keys> keys_;
  Tables tables_;
  std::size_t longest_ = 0;
  std::size_t shortest_ = kWindow;
  std::size_t enzymes_ = 0;
  std::size_t searched_ = 0;               // enzymes searched: the first of each site
  std::vector<std::uint32_t> searchedAs_;  // by enzyme: the enzyme of the same site searched
};

}  // namespace enzsplit
