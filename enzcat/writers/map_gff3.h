#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "enzcat/cli/command_io.h"
#include "enzcat/map/map_results.h"
#include "enzcat/sources/map_enzymes.h"
#include "sequence/sequence_file.h"

namespace enzsplit::enzcat {

// The first line of a GFF3 file.
inline constexpr std::string_view kGff3Header = "##gff-version 3\n";

// How many features a block of a record's GFF3 holds, about: 262,144, some 6 MiB (twice, as
// they are sorted).
inline constexpr std::size_t kGff3BlockFeatures = std::size_t{1} << 18;

// The shown enzymes' sites and cuts as GFF3, for JBrowse, IGV and genometools, 1-based and
// inclusive. Each record: its ##sequence-region line, a region with Is_circular=true when it is
// circular, then its features sorted by start (then end, a site before a cut, + before -, the
// enzymes' order):
// - each site as a restriction_enzyme_recognition_site (SO:0001687) on the strand it is read
//   on, with ID=siteN (N counting the file's sites), Name= the enzyme and, where the site
//   makes breaks, cut=, bottom_cut= and ends= (one value a break, two for an enzyme cutting on
//   both sides; the cuts as "cuts after base N"). A site across the origin of a circular
//   sequence ends past its length, as GFF3 writes a feature across the origin;
// - each strand's cut of each distinct break as a restriction_enzyme_cleavage_junction
//   (SO:0001688) of no length, start and end the base to the cut's left, on + for the top
//   strand's cut and - for the bottom's, with Name= the enzyme.
// Names are percent-encoded as GFF3 asks (Gff3Seqid, Gff3Value).
class SitesGff3 {
 public:
  // `blockFeatures`: about how many features a block of bases holds.
  explicit SitesGff3(const MapEnzymes& enzymes, std::size_t blockFeatures = kGff3BlockFeatures);
  // The lines of one record, a block of bases at a time: each block's features sorted in one
  // reused list and written without a format string, so that what is held does not grow with
  // the record.
  void Write(OutputStream& out, const SequenceRecord& record, const MapResults& results,
             const ShowFilter& filter);

  // A long record's lines a window of bases at a time, the same lines as Write's: Begin writes
  // its first lines, WriteWindow the features of bases [first, last) (from 0) from `results`,
  // which holds every hit that starts within Reach() bases of them (round the origin of a
  // circular record), of every enzyme shown.
  void Begin(OutputStream& out, const SequenceRecord& record, const MapResults& results) {
    WriteRecordLines(out, record, results);
  }
  void WriteWindow(OutputStream& out, const MapResults& results, std::size_t first,
                   std::size_t last);
  std::size_t Reach() const { return static_cast<std::size_t>(2 * (furthest_ - nearest_) + 1); }

 private:
  // Bases [first, last)'s features, sorted and written.
  void WriteBlock(OutputStream& out, const MapResults& results, std::size_t first,
                  std::size_t last);
  enum class Kind : std::uint8_t { Site, Cut };
  struct Row {
    std::uint32_t start;  // 1-based
    std::uint32_t end;    // of a site across the origin, past the sequence's length
    std::uint32_t enzyme;
    std::uint32_t site;  // a site's, into MapEnzymes::sites
    Kind kind;
    bool bottom;
  };
  // The hits of one site of one shown enzyme, in order of start and strand.
  struct List {
    const EnzymeHits* hits;
    std::uint32_t enzyme;
    std::uint32_t site;
  };
  // The lists of the shown enzymes, those of one enzyme side by side; their hits in all.
  std::size_t MakeLists(const MapResults& results, const ShowFilter& filter);
  // The features of the block of bases from `first` (from 0) to before `last`: the sites that
  // start there and the cuts after one of its bases, into rows_.
  void CollectBlock(std::size_t first, std::size_t last, const MapResults& results);
  void AddHitRows(std::uint32_t from, std::size_t k, std::size_t first, std::size_t last,
                  const MapResults& results);
  // Whether a hit of the enzyme before hit `k` of list `from` (by start, strand and list) makes
  // `made` too: its cuts are then that hit's to write.
  bool MadeBefore(std::uint32_t from, std::size_t k, const Break& made,
                  const MapResults& results) const;
  void WriteRecordLines(OutputStream& out, const SequenceRecord& record, const MapResults& results);
  void WriteRow(OutputStream& out, const Row& row, const MapResults& results);
  // ";cut=...;bottom_cut=...;ends=..." of the breaks a site's hit makes, if any, at `at`.
  char* WriteBreaks(char* at, const Row& row, const MapResults& results) const;

  const MapEnzymes& enzymes_;
  const std::size_t blockFeatures_;
  std::vector<std::string> names_;  // each enzyme's, as an attribute's value
  std::size_t longestEnds_ = 5;     // the longest ends= value, "blunt" or an overhang
  // How far from a hit's first base its cuts may lie, before (nearest_, at most 0) and after.
  long nearest_ = 0, furthest_ = 0;
  // By enzyme: no two of its hits make one break (one palindromic site, one pair of cuts).
  std::vector<bool> distinct_;
  std::vector<List> lists_;
  std::vector<std::uint32_t> listsOf_;  // by enzyme, its first list (lists_.size() if none)
  std::vector<Row> rows_;
  // Sorting a block: its rows by start (counted a base at a time), then each start's few rows.
  void SortRows(std::size_t first, std::size_t last);
  std::vector<Row> sorted_;
  std::vector<std::uint32_t> startsAt_;  // by base of the block, where its rows begin in sorted_
  std::string seqid_;                    // "seqid<TAB>enzcat<TAB>"
  std::uint64_t sites_ = 0;              // the file's sites so far, for their IDs
};

}  // namespace enzsplit::enzcat
