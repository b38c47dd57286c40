#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "sitesearch/enzyme_site.h"

namespace enzsplit {

// One place a site was found: where it starts on the top strand (0-based, the lowest position
// it covers) and the strand it was read from.
struct SiteHit {
  std::uint32_t start;
  bool bottom;  // read on the bottom strand (never for a palindromic site)
};

// The hits of one enzyme in one sequence, by start and then strand. `more` says that hits past
// the cap given to Find were found and not kept.
struct EnzymeHits {
  std::vector<SiteHit> hits;
  bool more = false;
};

// Finds the sites of every enzyme of a catalogue, on both strands, in one pass over a sequence.
// Each site's most specific stretch of up to eight bases, every concrete base string it stands
// for, is an entry of a table indexed by those bases; the pass keeps the last eight bases as a
// number and looks them up, and checks only the entries found against the whole site.
class SiteSearch {
 public:
  explicit SiteSearch(const std::vector<EnzymeSite>& enzymes);

  // The hits of every enzyme (index as given) in `bases`; a circular sequence's sites across its
  // origin too. At most `cap` hits are kept for an enzyme. Returns the number of letters of
  // `bases` other than A, C, G and T (either case).
  std::size_t Find(std::string_view bases, bool circular, std::size_t cap,
                   std::vector<EnzymeHits>& hits) const;

  std::size_t longestSite() const { return longest_; }

 private:
  static constexpr int kMaxWindow = 8;
  struct Pattern {
    std::uint32_t enzyme;
    bool bottom;
    std::uint8_t offset;  // where the window starts in the site
    bool whole;           // the window is the whole site: a table entry is a hit
    std::vector<BaseSet> sets;
  };
  struct Table {
    int width = 0;
    std::vector<std::uint32_t> firsts;   // 4^width + 1 offsets into `entries`
    std::vector<std::uint32_t> entries;  // pattern indices
  };
  void AddPattern(std::uint32_t enzyme, bool bottom, std::vector<BaseSet> sets,
                  std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>>& byWidth);
  bool Matches(const Pattern& pattern, std::string_view bases, std::size_t start) const;

  std::vector<Pattern> patterns_;
  std::vector<Table> tables_;  // one per window width in use
  std::size_t longest_ = 0;
  std::size_t enzymes_ = 0;
};

}  // namespace enzsplit
