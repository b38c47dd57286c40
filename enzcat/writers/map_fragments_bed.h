#pragma once

#include <string>
#include <string_view>

#include "enzcat/cli/command_io.h"
#include "enzcat/map/fragment_stream.h"
#include "enzcat/map/fragment_walk.h"
#include "enzcat/map/fragment_window.h"

namespace enzsplit::enzcat {

// A digest's fragments as BED, in the layout HiC-Pro's fragment file has: chrom, start (0-based),
// end (half-open: each boundary is the top-strand cut, the number of bases to its left), name,
// score 0, strand +. The name is the digest's, the record's and the fragment's number from 1 in
// the record, joined by '_' ("DpnII_chr1_1", where HiC-Pro writes "HIC_chr1_1"); the number
// counts every fragment, so --length and --flanked-by keep the names the whole digest gives.
// A linear record's first fragment starts at 0, its last ends at its length. BED cannot wrap:
// a circular record's fragment across the origin is fragment 1 and is written as two lines of
// that one name, from 0 to the first cut (the file's first line) and from the last cut to the
// length (its last), so that every line lies within the record, in order of start.
class FragmentsBed : public CutsSink {
 public:
  FragmentsBed(OutputStream& out, const FragmentWindow& window) : out_(out), window_(window) {}
  void Begin(const SequenceRecord& record, bool circular) override;
  void Write(std::string_view set, MergedCuts& places) override;
  bool Failed() const override { return out_.failed(); }

 private:
  // One line, from `start` to `end`, fragment `number`.
  void WriteLine(std::size_t start, std::size_t end, std::size_t number);

  OutputStream& out_;
  const FragmentWindow& window_;
  std::string chrom_;   // the record's name, as a column
  std::string prefix_;  // "chrom<TAB>"
  std::string name_;    // "set_chrom_"
  std::string spare_;   // a line longer than the output's buffer
  std::size_t size_ = 0;
  bool circular_ = false;
  FragmentWalk walk_;
  std::vector<std::uint32_t> first_, last_;  // the enzymes of the first and last cut
};

}  // namespace enzsplit::enzcat
