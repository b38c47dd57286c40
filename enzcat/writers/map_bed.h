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
  // The lines of one record, written without a format string.
  void Write(OutputStream& out, const SequenceRecord& record, const MapResults& results,
             const ShowFilter& filter);

  // A long record's lines a window of bases at a time, the same lines as Write's, none of its
  // hits held all at once. Begin names the record; KeepFirstParts takes the parts from the first
  // base of the sites across a circular record's origin out of the hits of its last bases;
  // WriteWindow writes the lines of the sites that start in the window whose hits `results` has
  // (the first window's with the parts kept).
  void Begin(const SequenceRecord& record);
  void KeepFirstParts(const MapResults& results);
  void WriteWindow(OutputStream& out, const MapResults& results, bool first);

 private:
  // One line to write: where, the enzyme, the strand, and the list it comes from.
  struct Line {
    std::uint32_t start;  // from 0
    std::uint32_t end;    // the base after the last
    bool bottom;
    std::uint32_t enzyme;
    std::uint32_t from;  // into lists_
  };
  // The hits of one site of one enzyme, in order of start and strand, as the search keeps them;
  // or (hits null) the parts from the first base of the sites across the origin.
  struct List {
    const EnzymeHits* hits;
    std::uint32_t enzyme;
    std::uint32_t length;
    std::size_t next = 0;
  };

  // The lists of the enzymes shown, and the parts from the first base of their sites across the
  // origin, in order.
  void MakeLists(const MapResults& results, const ShowFilter& filter);
  // The lists of the enzymes shown, without the parts from the first base.
  void ListHits(const MapResults& results, const ShowFilter& filter);
  // The parts from the first base of the sites in `results` across the origin, in order.
  void AddFirstParts(const MapResults& results, const ShowFilter& filter);
  // Lines out of lists_, merged in order.
  void WriteLists(OutputStream& out, std::size_t size);
  // The next line of list `from` into the heap, if it has one.
  void Offer(std::uint32_t from, std::size_t size);
  void WriteLine(OutputStream& out, const Line& line);

  const MapEnzymes& enzymes_;
  // Each site's hits are in order: the record's lines are those lists merged, a line of each
  // list in a heap at a time, without a copy of every hit. All kept between records.
  std::vector<List> lists_;
  std::vector<Line> heap_;
  std::vector<Line> firstParts_;
  std::string chrom_;  // "chromosome<TAB>"
};

}  // namespace enzsplit::enzcat
