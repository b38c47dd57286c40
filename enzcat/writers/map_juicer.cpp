#include "enzcat/writers/map_juicer.h"

#include "enzcat/writers/track_names.h"
#include "text/decimal.h"

namespace enzsplit::enzcat {

void JuicerSites::Begin(const SequenceRecord& record, bool) {
  name_ = TrackName(record.name);
  size_ = record.bases.size();
}

void JuicerSites::Write(std::string_view, MergedCuts& places) {
  out_.Write(name_);
  // A space and at most 20 digits (and the three bytes a number may write past its end).
  constexpr std::size_t kMost = 24;
  std::uint32_t place = 0;
  while (places.Next(place, makers_)) {
    char* at = out_.Room(kMost);
    *at++ = ' ';
    out_.Advance(WriteDecimal(at, place));
  }
  char* at = out_.Room(kMost + 1);
  *at++ = ' ';
  at = WriteDecimal(at, size_);
  *at++ = '\n';
  out_.Advance(at);
}

}  // namespace enzsplit::enzcat
