#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace enzsplit {

// The number a line of bases carries: GenBank writes before each line the position of its first
// base ("     1201 tatccggttg ..."), EMBL after it the count of bases up to its end ("...
// gt        12"). Read from the line's pieces as they come (a line may be handed out in many),
// so that a line lost or added is told where it is.
class BaseLineNumber {
 public:
  enum class Place { Start, End };

  explicit BaseLineNumber(Place place) : place_(place) {}

  void StartLine();
  // A line handed out whole, as nearly every line is: read at once.
  void ReadWholeLine(std::string_view line);
  // A piece of a line handed out in several.
  void ReadPiece(std::string_view piece);
  void EndLine() { EndDigits(); }
  // After EndLine: the line's number where `place` puts it, set apart by blanks; nothing when
  // the line has none there.
  std::optional<std::uint64_t> number() const { return number_; }
  Place place() const { return place_; }

 private:
  void EndDigits();

  Place place_;
  std::optional<std::uint64_t> number_;
  std::uint64_t digits_ = 0;  // the value of the digits being read
  bool inDigits_ = false;
  bool digitsCount_ = false;  // they stand where the number is looked for
  bool blankBefore_ = true;   // the byte before is a blank, or the line starts
  bool anythingBefore_ = false;
  bool decided_ = false;  // Start: the line's first word is read, what follows is not looked at
};

}  // namespace enzsplit
