#pragma once

#include <string>
#include <string_view>

#include "enzcat/cli/command_io.h"
#include "enzcat/map/fragment_stream.h"
#include "enzcat/map/fragment_walk.h"
#include "enzcat/map/fragment_window.h"

namespace enzsplit::enzcat {

// One line a fragment, for scripts (kFragmentsHeader): the sequence, the set (an enzyme, or a
// digest's names joined by '+'), the fragment's first and last base (1-based, first > last
// across the origin), its length, and the enzymes that cut its left and right end ('-' at an end
// of a linear sequence). Written as the cuts come, each line in place in the output's buffer.
class FragmentsTsv : public CutsSink {
 public:
  FragmentsTsv(OutputStream& out, const MapEnzymes& enzymes, const FragmentWindow& window)
      : out_(out), enzymes_(enzymes), window_(window) {}
  void Begin(const SequenceRecord& record, bool circular) override;
  void Write(std::string_view set, MergedCuts& places) override;
  bool Failed() const override { return out_.failed(); }

 private:
  void WriteFragment(const Piece& piece);

  OutputStream& out_;
  const MapEnzymes& enzymes_;
  const FragmentWindow& window_;
  std::string name_;    // the sequence's, as a column
  std::string prefix_;  // "sequence<TAB>set<TAB>"
  std::string spare_;   // a line longer than the output's buffer
  std::size_t size_ = 0;
  bool circular_ = false;
  FragmentWalk walk_;
};

}  // namespace enzsplit::enzcat
