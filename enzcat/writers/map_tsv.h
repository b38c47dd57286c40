#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "enzcat/cli/command_io.h"
#include "enzcat/map/map_results.h"
#include "enzcat/sources/map_enzymes.h"
#include "sequence/sequence_file.h"

namespace enzsplit::enzcat {

inline constexpr std::string_view kBreaksHeader =
    "sequence\tenzyme\tsite_start\tstrand\tcut\tbottom_cut\tends\n";
inline constexpr std::string_view kFragmentsHeader =
    "sequence\tdigest\tstart\tend\tlength\tleft\tright\n";

// The sequence's name as a TSV or BED column: a control character made visible, so that it can
// neither split a column nor drive a terminal; cut to 512 bytes.
std::string TsvName(const SequenceRecord& record);

// One line a break, for scripts: where the site that makes it starts and its strand, both cuts
// and the ends they leave. A site that makes no break (its cut not known, or falling past an end
// of a linear sequence) has one line with "-" for the cuts and ends. Genomes give millions of
// lines: each is put together in one reused buffer, without a format string.
class BreaksTsv {
 public:
  explicit BreaksTsv(const MapEnzymes& enzymes);
  // The lines of the enzymes from `first` to before `end` (all, by default).
  void Write(OutputStream& out, const SequenceRecord& record, const MapResults& results,
             const ShowFilter& filter, std::uint32_t first = 0, std::uint32_t end = UINT32_MAX);

 private:
  // One line to write: the hit's place, and its break when it makes one.
  struct Row {
    std::uint32_t start;
    bool bottom;
    bool cuts;
    Break cut;
    std::uint32_t site;
  };
  // Drops the rows whose break an earlier row has.
  void DropRepeatedBreaks();

  // What the lines of an enzyme need of it, made once and kept together: a file of reads writes
  // some dozens of enzymes a record.
  struct EnzymeLines {
    std::uint32_t nameFrom;  // "name<TAB>" is names_[nameFrom, nameFrom + nameLength)
    std::uint32_t nameLength;
    std::uint32_t firstSite;
    bool oneSite;     // one site (REBASE gives a few enzymes two)
    bool distinct;    // a palindromic site with one pair of cuts: no two hits make one break
    bool readsBases;  // some line's ends are the sequence's bases
  };

  // One line: "sequence<TAB>enzyme<TAB>" (prefix_), the hit's start and strand, then its
  // break's cuts and the ends they leave, or "-" for each where it makes none.
  void WriteLine(OutputStream& out, std::string_view bases, std::uint32_t start, bool bottom,
                 const Break* cut, std::uint32_t site);
  // The lines of an enzyme of one site as its hits come, in a linear sequence, or in any when
  // no two of its hits make one break.
  void WriteAsHitsCome(OutputStream& out, const MapResults& results, const EnzymeLines& enzyme,
                       std::uint32_t index);
  // The lines of any other enzyme, put together as rows first: a row a break of each hit (one
  // for a hit that makes none), the later rows of one break dropped, in order of place when the
  // enzyme has more than one site.
  void WriteSortedRows(OutputStream& out, const MapResults& results, std::uint32_t index);

  const MapEnzymes& enzymes_;
  std::vector<EnzymeLines> lines_;
  std::string names_;
  // By site, pair and strand (top, bottom): the ends every hit leaves, or "" where the
  // sequence's bases decide them. Most enzymes leave the same ends everywhere, and reading the
  // bases of each of millions of sites scattered over a genome would cost a cache miss a line.
  std::vector<std::array<std::array<std::string, 2>, 2>> fixedEnds_;
  // By site: how far apart two hits that make one break can start.
  std::vector<std::size_t> spread_;
  // The breaks written of the hits just before, where they start.
  std::vector<std::pair<std::uint32_t, Break>> recent_;
  std::size_t longestEnds_ = 5;  // the ends column's longest text, "blunt" or an overhang
  std::vector<Row> rows_;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed_;  // a break as a number, its row
  std::string prefix_;                                          // "sequence<TAB>enzyme<TAB>"
  std::string line_;  // a line too long for the output's buffer
};

}  // namespace enzsplit::enzcat
