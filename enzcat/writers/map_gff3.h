#pragma once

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
  explicit SitesGff3(const MapEnzymes& enzymes);
  // The lines of one record, whose results hold its breaks: put together in one reused list
  // and written without a format string.
  void Write(OutputStream& out, const SequenceRecord& record, const MapResults& results,
             const ShowFilter& filter);

 private:
  enum class Kind : std::uint8_t { Site, Cut };
  struct Row {
    std::uint32_t start;  // 1-based
    std::uint32_t end;    // of a site across the origin, past the sequence's length
    std::uint32_t enzyme;
    std::uint32_t site;  // a site's, into MapEnzymes::sites
    Kind kind;
    bool bottom;
  };
  void CollectRows(const MapResults& results, const ShowFilter& filter);
  void WriteRecordLines(OutputStream& out, const SequenceRecord& record, const MapResults& results);
  void WriteRow(OutputStream& out, const Row& row, const MapResults& results);
  // ";cut=...;bottom_cut=...;ends=..." of the breaks a site's hit makes, if any, at `at`.
  char* WriteBreaks(char* at, const Row& row, const MapResults& results) const;

  const MapEnzymes& enzymes_;
  std::vector<std::string> names_;  // each enzyme's, as an attribute's value
  std::size_t longestEnds_ = 5;     // the longest ends= value, "blunt" or an overhang
  std::vector<Row> rows_;
  std::string seqid_;        // "seqid<TAB>enzcat<TAB>"
  std::uint64_t sites_ = 0;  // the file's sites so far, for their IDs
};

}  // namespace enzsplit::enzcat
