#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "enzcat/cli/command_io.h"
#include "enzcat/map/map_results.h"
#include "enzcat/sources/map_enzymes.h"
#include "sequence/sequence_file.h"

namespace enzsplit::enzcat {

// Every site of the shown enzymes as BED6, for genome browsers and bedtools: the chromosome
// (TrackName), the site's first base counted from 0 and the base after its last, the enzyme, a
// score of 0 and the strand the site is read on. A record's lines are sorted by start as
// `bedtools sort` sorts, lines that start together by their end, then + before -, then the
// enzymes' order; records come in the order read. BED has no place for a feature across the
// origin of a circular sequence (its end may not pass the chromosome's length): such a site is
// two lines, its part up to the end and its part from the first base.
class SitesBed {
 public:
  explicit SitesBed(const MapEnzymes& enzymes) : enzymes_(enzymes) {}
  // The lines of one record, put together in one reused list and written without a format
  // string.
  void Write(OutputStream& out, const SequenceRecord& record, const MapResults& results,
             const ShowFilter& filter);

 private:
  struct Row {
    std::uint32_t start;  // from 0
    std::uint32_t end;    // the base after the last
    std::uint32_t enzyme;
    bool bottom;
  };
  // The rows of every hit of the enzymes shown, a site across the origin as two.
  void CollectRows(const MapResults& results, const ShowFilter& filter);
  void WriteRow(OutputStream& out, const Row& row);

  const MapEnzymes& enzymes_;
  std::vector<Row> rows_;
  std::string chrom_;  // "chromosome<TAB>"
};

}  // namespace enzsplit::enzcat
