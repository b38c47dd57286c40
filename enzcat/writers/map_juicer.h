#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "enzcat/cli/command_io.h"
#include "enzcat/map/fragment_stream.h"

namespace enzsplit::enzcat {

// Juicer's restriction-site file, as its generate_site_positions.py writes it: a line a record,
// its name, then the place of each site of the digest's enzymes, then the record's length, one
// space between each. The place is Juicer's: the first base of the site (1-based) as the top
// strand reads it, not the cut (HindIII's A^AGCTT at bases 11-16 is 11, where it cuts after base
// 11; DpnII's ^GATC at 11-14 is 11, where it cuts after base 10). Sites read on the bottom strand
// count too (Juicer's script reads the top strand alone, the same for palindromic sites), each
// place once when two enzymes' sites start there, in increasing order.
class JuicerSites : public CutsSink {
 public:
  explicit JuicerSites(OutputStream& out) : out_(out) {}
  void Begin(const SequenceRecord& record, bool circular) override;
  void Write(std::string_view set, MergedCuts& places) override;
  bool Failed() const override { return out_.failed(); }

 private:
  OutputStream& out_;
  std::string name_;
  std::size_t size_ = 0;
  std::vector<std::uint32_t> makers_;
};

}  // namespace enzsplit::enzcat
