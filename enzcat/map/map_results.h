#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "enzcat/sources/map_enzymes.h"
#include "sitesearch/cuts.h"
#include "sitesearch/site_search.h"

namespace enzsplit::enzcat {

// What map is asked to show of each enzyme.
struct ShowFilter {
  // --cuts: only the enzymes that cut this many times (MIN-MAX).
  std::optional<std::pair<std::size_t, std::size_t>> cuts;
  // --within A-B: only the enzymes all of whose cuts lie within bases A..B (A > B wraps round
  // the origin of a circular sequence).
  std::optional<std::pair<std::size_t, std::size_t>> within;
  // --cutting A-B: only the enzymes with a break (both strands' cuts) within bases A..B, read
  // as --within's region is.
  std::optional<std::pair<std::size_t, std::size_t>> cutting;
  // --ends: only the enzymes whose cut leaves these ends at one of its cut pairs at least.
  enum class Ends { Blunt, FivePrime, ThreePrime, Sticky };
  std::optional<Ends> ends;

  bool Any() const { return cuts || within || cutting || ends; }
};

// What each enzyme does to one sequence: its distinct breaks, in order of place, and how many
// sites its sites have there. Made again for every sequence, into the same lists.
class MapResults {
 public:
  MapResults(const MapEnzymes& enzymes, const SiteSearch& search);

  // Fills the results of one sequence, `bases`, from the hits the search found there: `hits`,
  // with hits for the sites searched `withHits`. Without `withBreaks`, only the enzymes with
  // sites are found (EnzymesWithSites, HitsOfSite): the TSV of every break finds each hit's
  // breaks as it writes it, without holding them all or counting them.
  void FillFromHits(const std::vector<EnzymeHits>& hits, const std::vector<std::uint32_t>& withHits,
                    std::string_view bases, bool circular, bool withBreaks = true);

  // The enzymes with a site in this sequence, in increasing order.
  const std::vector<std::uint32_t>& EnzymesWithSites() const { return withSites_; }

  const EnzymeHits& HitsOfSite(std::size_t site) const { return search_.HitsOf(*hits_, site); }
  const std::vector<HitBreak>& BreaksOf(std::size_t enzyme) const { return breaks_[enzyme]; }
  // Every site of the enzyme's cut is known (a break pair of each).
  bool CutKnown(std::size_t enzyme) const { return cutKnown_[enzyme]; }
  // Some site's hits passed the cap: it has more than were kept.
  bool MoreThanKept(std::size_t enzyme) const { return more_[enzyme]; }
  std::size_t SitesFound(std::size_t enzyme) const { return sitesFound_[enzyme]; }
  std::size_t NumberOfCuts(std::size_t enzyme) const { return breaks_[enzyme].size(); }

  // Whether the enzyme is shown among those that cut: its cut known, and with --cuts cutting that
  // many times, with --within cutting only there, with --cutting cutting there at least once,
  // with --ends leaving those ends; else when it has a site.
  bool IsShown(std::size_t enzyme, const ShowFilter& filter) const;
  // The same of breaks held elsewhere: `breaks` the enzyme's distinct breaks in this sequence,
  // each its top cut times 2^32 plus its bottom cut, increasing; none past a cap. The sequence
  // is the last FillFromHits's.
  bool IsShownBy(std::size_t enzyme, const ShowFilter& filter,
                 std::span<const std::uint64_t> breaks, std::size_t sitesFound) const;
  // Whether a cut after base `cut` lies within --within's region.
  bool Within(std::size_t cut, const ShowFilter& filter) const;
  // Whether a cut after base `cut` lies within bases region.first..region.second (round the
  // origin when first > second).
  bool CutInRegion(std::size_t cut, std::pair<std::size_t, std::size_t> region) const;
  // Whether the `length` bases from base `start` (round the origin of a circle) all lie within
  // --within's region.
  bool SiteWithin(std::size_t start, std::size_t length, const ShowFilter& filter) const;
  // Whether the `length` bases from base `start` all lie within the region, as SiteWithin.
  bool SiteInRegion(std::size_t start, std::size_t length,
                    std::pair<std::size_t, std::size_t> region) const;
  // Whether the enzyme's cut leaves the ends --ends asks for (any when it asks for none).
  bool LeavesEnds(std::size_t enzyme, const ShowFilter& filter) const;

  std::string_view bases() const { return bases_; }
  bool circular() const { return circular_; }
  std::size_t size() const { return bases_.size(); }

 private:
  // IsShown of `breaks`, whose cuts `cutsOf` gives (a pair, top and bottom).
  template <typename Breaks, typename CutsOf>
  bool ShownWith(std::size_t enzyme, const ShowFilter& filter, const Breaks& breaks, CutsOf cutsOf,
                 bool more, std::size_t sitesFound) const;

  const MapEnzymes& enzymes_;
  const SiteSearch& search_;
  const std::vector<EnzymeHits>* hits_ = nullptr;
  std::string_view bases_;
  bool circular_ = false;
  std::vector<std::vector<HitBreak>> breaks_;
  std::vector<bool> cutKnown_, more_;
  std::vector<std::size_t> sitesFound_;
  // By site searched: the enzymes that have that site, as SiteSearch shares one search among
  // enzymes of one site; those of searched site s are sharers_[sharersFrom_[s]] up to
  // sharersFrom_[s + 1], in one block, as a record of a file of reads looks up some dozens.
  std::vector<std::uint32_t> sharersFrom_, sharers_;
  // One bit an enzyme: those with a site in this sequence, found in order without a sort.
  std::vector<std::uint64_t> withSiteBits_;
  std::vector<std::uint32_t> withSites_;
  bool counted_ = false;  // the last FillFromHits counted sites (and breaks)
};

// The top-strand cuts of enzymes cut together, each with the enzymes that make it ("BamHI",
// "BamHI+EcoRI" where two meet), and the enzymes' names joined by `separator`.
struct DigestCuts {
  std::vector<std::size_t> positions;
  std::vector<std::string> makers;
  std::string names;
};
DigestCuts CutsOfDigest(const MapEnzymes& enzymes, const MapResults& results,
                        const std::vector<std::size_t>& digest, std::string_view separator);

}  // namespace enzsplit::enzcat
