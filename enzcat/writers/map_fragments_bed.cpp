#include "enzcat/writers/map_fragments_bed.h"

#include "enzcat/writers/fragment_lines.h"
#include "enzcat/writers/track_names.h"
#include "text/decimal.h"

namespace enzsplit::enzcat {

void FragmentsBed::Begin(const SequenceRecord& record, bool circular) {
  chrom_ = TrackName(record.name);
  size_ = record.bases.size();
  circular_ = circular;
}

void FragmentsBed::Write(std::string_view set, MergedCuts& places) {
  prefix_ = chrom_ + '\t';
  name_.assign(set);
  name_ += '_';
  name_ += chrom_;
  name_ += '_';
  // The piece across the origin of a circle comes last from the walk, but its part from 0 is
  // the record's first line: it is known from the first and last cut before the walk starts.
  std::uint32_t first = 0, last = 0;
  const bool across =
      circular_ && places.First(first, first_) && places.Last(last, last_) && last != size_;
  const bool acrossKept = across && window_.Keeps(Piece{std::size_t{last} + 1, first,
                                                        size_ - last + first, &last_, &first_});
  if (acrossKept) WriteLine(0, first, 1);
  std::size_t number = across ? 1 : 0;
  walk_.Walk(places, size_, circular_, [&](const Piece& piece) {
    if (piece.first > piece.last) {  // the piece across the origin, its second part
      if (acrossKept) WriteLine(piece.first - 1, size_, 1);
      return;
    }
    ++number;
    if (window_.Keeps(piece)) WriteLine(piece.first - 1, piece.last, number);
  });
}

void FragmentsBed::WriteLine(std::size_t start, std::size_t end, std::size_t number) {
  // Three numbers of at most 20 digits (and the three bytes a number may write past its end),
  // the tabs, "0\t+" and the newline.
  const std::size_t most = prefix_.size() + name_.size() + 72;
  enzcat::WriteLine(out_, spare_, most, [&](char* at) {
    at = std::copy(prefix_.begin(), prefix_.end(), at);
    at = WriteDecimal(at, start);
    *at++ = '\t';
    at = WriteDecimal(at, end);
    *at++ = '\t';
    at = std::copy(name_.begin(), name_.end(), at);
    at = WriteDecimal(at, number);
    return std::copy_n("\t0\t+\n", 5, at);
  });
}

}  // namespace enzsplit::enzcat
