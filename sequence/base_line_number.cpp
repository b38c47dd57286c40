/*
 * Finds the number a line of bases carries at its start or end, from the whole line at once or
 * piece by piece. StartLine clears the state; ReadPiece carries an open run of digits across
 * pieces, and number_ is set only when EndDigits closes that run. Either way, digits touching a
 * base are no number.
 */
#include "sequence/base_line_number.h"

#include <algorithm>

namespace enzsplit {
namespace {

constexpr std::uint64_t kMost = 1'000'000'000'000'000'000;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Stops at kMost: even 10^18 * 10 + 9 fits in 64 bits, so a long run of digits cannot wrap round
// to a small value.
std::uint64_t Added(std::uint64_t value, char digit) {
  return std::min(kMost, value * 10 + static_cast<std::uint64_t>(digit - '0'));
}

}  // namespace

void BaseLineNumber::StartLine() {
  number_.reset();
  inDigits_ = digitsCount_ = anythingBefore_ = decided_ = false;
  blankBefore_ = true;
}

void BaseLineNumber::ReadWholeLine(std::string_view line) {
  std::size_t first = 0, end = line.size();
  if (place_ == Place::Start) {
    while (first < end && IsBlank(line[first])) ++first;
    end = first;
    while (end < line.size() && IsDigit(line[end])) ++end;
    if (end < line.size() && !IsBlank(line[end])) end = first;  // digits against a base
  } else {
    while (end > 0 && IsBlank(line[end - 1])) --end;
    first = end;
    while (first > 0 && IsDigit(line[first - 1])) --first;
    // "acgt 60" gives 60, "acgt60" nothing.
    if (first > 0 && !IsBlank(line[first - 1])) first = end;
  }
  if (first < end) {
    std::uint64_t value = 0;
    for (char c : line.substr(first, end - first)) value = Added(value, c);
    number_ = value;
  }
  decided_ = true;
}

void BaseLineNumber::EndDigits() {
  if (inDigits_ && digitsCount_) {
    number_ = digits_;
    // A start's first number is final; an end's gives way to a later one, so "10 20" gives 20.
    decided_ = place_ == Place::Start;
  }
  if (inDigits_) anythingBefore_ = true;
  inDigits_ = false;
}

void BaseLineNumber::ReadPiece(std::string_view piece) {
  // An end's number follows the piece's last base: what stands before it is not looked at.
  if (place_ == Place::End) {
    std::size_t tail = piece.size();
    while (tail > 0 && (IsDigit(piece[tail - 1]) || IsBlank(piece[tail - 1]))) --tail;
    if (tail > 0) {
      // A base after a number from an earlier piece shows that the number did not end the line.
      number_.reset();
      inDigits_ = blankBefore_ = false;
      anythingBefore_ = true;
      piece.remove_prefix(tail);
    }
  }
  for (char c : piece) {
    if (decided_) return;
    if (IsDigit(c)) {
      if (!inDigits_) {
        inDigits_ = true;
        digits_ = 0;
        digitsCount_ = blankBefore_ && (place_ == Place::End || !anythingBefore_);
      }
      digits_ = Added(digits_, c);
      blankBefore_ = false;
    } else if (IsBlank(c)) {
      EndDigits();
      blankBefore_ = true;
    } else {
      // A base (only at a start: an end's bases are passed over above): digits against it are
      // no number.
      inDigits_ = false;
      anythingBefore_ = true;
      blankBefore_ = false;
      decided_ = place_ == Place::Start;
    }
  }
}

}  // namespace enzsplit
