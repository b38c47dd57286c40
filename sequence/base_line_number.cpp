#include "sequence/base_line_number.h"

#include <algorithm>

namespace enzsplit {

void BaseLineNumber::StartLine() {
  number_.reset();
  inDigits_ = digitsCount_ = anythingBefore_ = decided_ = false;
  blankBefore_ = true;
}

void BaseLineNumber::EndDigits() {
  if (inDigits_ && digitsCount_) {
    number_ = digits_;
    decided_ = place_ == Place::Start;
  }
  if (inDigits_) anythingBefore_ = true;
  inDigits_ = false;
}

void BaseLineNumber::Take(std::string_view piece) {
  constexpr std::uint64_t kMost = 1'000'000'000'000'000'000;
  for (char c : piece) {
    if (decided_) return;
    if (c >= '0' && c <= '9') {
      if (!inDigits_) {
        inDigits_ = true;
        digits_ = 0;
        digitsCount_ = blankBefore_ && (place_ == Place::End || !anythingBefore_);
      }
      digits_ = std::min(kMost, digits_ * 10 + static_cast<std::uint64_t>(c - '0'));
      blankBefore_ = false;
    } else if (c == ' ' || c == '\t') {
      EndDigits();
      blankBefore_ = true;
    } else {
      // A base: digits against it are no number, and an end's number must come after it.
      inDigits_ = false;
      if (place_ == Place::End) number_.reset();
      anythingBefore_ = true;
      blankBefore_ = false;
      decided_ = place_ == Place::Start;
    }
  }
}

}  // namespace enzsplit
