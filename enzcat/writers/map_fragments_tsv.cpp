#include "enzcat/writers/map_fragments_tsv.h"

#include "enzcat/writers/fragment_lines.h"
#include "enzcat/writers/map_tsv.h"
#include "text/decimal.h"

namespace enzsplit::enzcat {

void FragmentsTsv::Begin(const SequenceRecord& record, bool circular) {
  name_ = TsvName(record);
  size_ = record.bases.size();
  circular_ = circular;
}

void FragmentsTsv::Write(std::string_view set, MergedCuts& places) {
  prefix_ = name_;
  prefix_ += '\t';
  prefix_ += set;
  prefix_ += '\t';
  walk_.Walk(places, size_, circular_, [this](const Piece& piece) {
    if (window_.Keeps(piece)) WriteFragment(piece);
  });
}

void FragmentsTsv::WriteFragment(const Piece& piece) {
  // Three numbers of at most 20 digits (and the three bytes a number may write past its end),
  // the tabs, the two ends' names and the newline.
  const std::size_t most = prefix_.size() + 72 + MakersLength(piece.left, enzymes_) +
                           MakersLength(piece.right, enzymes_);
  WriteLine(out_, spare_, most, [&](char* at) {
    at = std::copy(prefix_.begin(), prefix_.end(), at);
    at = WriteDecimal(at, piece.first);
    *at++ = '\t';
    at = WriteDecimal(at, piece.last);
    *at++ = '\t';
    at = WriteDecimal(at, piece.length);
    *at++ = '\t';
    at = WriteMakers(at, piece.left, enzymes_);
    *at++ = '\t';
    at = WriteMakers(at, piece.right, enzymes_);
    *at++ = '\n';
    return at;
  });
}

}  // namespace enzsplit::enzcat
