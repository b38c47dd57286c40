#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "enzcat/map/map_results.h"
#include "enzcat/map/merged_cuts.h"
#include "enzcat/sources/map_enzymes.h"
#include "sequence/sequence_file.h"
#include "sitesearch/site_search.h"

namespace enzsplit::enzcat {

// Where the sets of cuts of a record go: one call a set, each set's places read from the merge.
class CutsSink {
 public:
  virtual ~CutsSink() = default;
  // A record's sets follow; it is read as circular or not.
  virtual void Begin(const SequenceRecord& record, bool circular) = 0;
  // One set of places: an enzyme's (named as it is) or a digest's (its names joined by "+").
  virtual void Write(std::string_view set, MergedCuts& places) = 0;
  // Whether the output has failed: nothing more is worth working out.
  virtual bool Failed() const = 0;
};

// Which sets a run writes.
struct CutSets {
  bool eachEnzyme = false;  // --fragments: every shown enzyme's, in catalogue order
  std::vector<std::vector<std::size_t>> digests;  // then each --digest's, as given
  // Juicer's restriction-site file: the first base of each site (1-based) rather than its cuts.
  bool siteStarts = false;
};

// Works out each set's places in a record and hands them to a sink, an enzyme or a group of
// enzymes at a time, so that what it holds is bounded whatever the enzymes: at most `hitsHeld`
// hits (past them, a group of enzymes is searched again, as the TSV of every break is), and the
// top-strand cuts of the enzymes of the group in hand, four bytes each, let go once the last
// enzyme that needs them is written. Enzymes whose sites and cuts are the same (isoschizomers)
// share one list, worked out once. A digest holds its enzymes' cuts until merged.
class FragmentStream {
 public:
  FragmentStream(const MapEnzymes& enzymes, const SiteSearch& search, const ShowFilter& filter,
                 CutSets sets, std::size_t hitsHeld);

  void Map(const SequenceRecord& record, bool circular, CutsSink& sink);

 private:
  // Hands `visit` the places of each enzyme of `order` in turn: (k, enzyme, places, shown).
  template <typename Visit>
  void Walk(std::span<const std::size_t> order, Visit&& visit);
  // The enzymes order[first, end) of one group, their sites' hits at hand.
  template <typename Visit>
  void WalkGroup(std::span<const std::size_t> order, std::size_t first, std::size_t end,
                 Visit&& visit);
  // How far a group from order[first] reaches within `hitsHeld_`, its sites marked in only_;
  // the hits it holds.
  std::size_t GroupEnd(std::span<const std::size_t> order, std::size_t first, std::size_t& taken);
  // The places of class `kind`, from the hits of enzyme `enzyme`'s sites, into places_[kind].
  void WorkOut(std::size_t enzyme, std::uint32_t kind);
  void WorkOutCuts(std::size_t enzyme, std::vector<std::uint32_t>& places);
  void WorkOutFilteredCuts(std::size_t enzyme, std::size_t sitesFound,
                           std::vector<std::uint32_t>& places, bool& shown);
  void WriteDigest(std::size_t digest, CutsSink& sink);
  void ReleaseHits();

  const MapEnzymes& enzymes_;
  const SiteSearch& search_;
  const ShowFilter& filter_;
  const CutSets sets_;
  const std::size_t hitsHeld_;
  MapResults results_;  // the record's size and topology, for --within and --cutting
  std::vector<std::size_t> everyEnzyme_;
  std::vector<std::string> digestNames_;
  // By enzyme: its class, the enzymes of the same sites and cuts (of the same sites alone for
  // site starts).
  std::vector<std::uint32_t> classOf_;
  // By class: its places while a group is in hand, whether they are worked out, whether the
  // enzyme is shown, and the last k of the group's order that needs them.
  std::vector<std::vector<std::uint32_t>> places_;
  std::vector<char> workedOut_, shown_;
  std::vector<std::size_t> lastUse_;
  // By site searched: the sites the run needs (none: all), then those of the group in hand.
  std::vector<bool> needed_, only_;
  std::vector<std::size_t> found_;  // by site searched: hits found in the record
  std::vector<EnzymeHits> hits_;
  std::vector<std::uint32_t> withHits_;
  const std::vector<std::uint32_t> noHits_;
  bool allHeld_ = true;  // the first search held every hit: no search again
  std::string_view bases_;
  bool circular_ = false;
  std::vector<std::uint64_t> breaks_;  // one enzyme's breaks, for --cuts, --within, --cutting
  std::vector<std::vector<std::uint32_t>> digestPlaces_;  // by enzyme of the digest
  std::vector<std::span<const std::uint32_t>> lists_;
  std::vector<std::uint32_t> listEnzymes_;
  MergedCuts merge_;
};

}  // namespace enzsplit::enzcat
