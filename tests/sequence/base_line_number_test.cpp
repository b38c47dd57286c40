// The number a line of bases carries, read from the whole line and from the line cut in two at
// every place (a line may be handed out in pieces): the same number, or none, either way.
#include "sequence/base_line_number.h"

#include <gtest/gtest.h>

#include <string>

namespace enzsplit {
namespace {

// One line of bases and the number expected from it; `place` says whether that number stands
// before the bases or after them.
struct NumberCase {
  const char* name;
  BaseLineNumber::Place place;
  std::string line;
  // Empty when the line carries no number, which is a result to check like the others.
  std::optional<std::uint64_t> number;
};

class LineNumbers : public ::testing::TestWithParam<NumberCase> {};

// Gives the line as two pieces inside one StartLine and EndLine pair; either piece may be empty.
std::optional<std::uint64_t> Read(BaseLineNumber& number, std::string_view first,
                                  std::string_view second) {
  number.StartLine();
  number.ReadPiece(first);
  number.ReadPiece(second);
  number.EndLine();
  return number.number();
}

TEST_P(LineNumbers, AreTheSameWholeOrInPieces) {
  const NumberCase& c = GetParam();
  // One reader serves the whole line and then every cut, so a number left over from an earlier
  // pass would show as a wrong result in a later one.
  BaseLineNumber number(c.place);
  number.StartLine();
  number.ReadWholeLine(c.line);
  number.EndLine();
  EXPECT_EQ(number.number(), c.number) << "whole";
  const std::string_view line = c.line;
  // The cut at `line.size()` is included, so both an empty first piece and an empty second one are
  // tried. "\t61\tacgt" has 8 characters and so 9 cuts; cut 2 gives "\t6" and "1\tacgt", which
  // must still read as 61.
  for (std::size_t cut = 0; cut <= line.size(); ++cut) {
    EXPECT_EQ(Read(number, line.substr(0, cut), line.substr(cut)), c.number) << "cut at " << cut;
  }
}

constexpr auto kStart = BaseLineNumber::Place::Start;
constexpr auto kEnd = BaseLineNumber::Place::End;

// Digits touching a base are no number, nor are digits on the wrong side of the bases. The 24
// digits of GenBankPastTheMost would overflow 64 bits; 10^18 is expected in their place.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineNumbers,
    ::testing::Values(NumberCase{"GenBank", kStart, "     1201 tatccggttg atagtaccgc", 1201},
                      NumberCase{"GenBankTab", kStart, "\t61\tacgt", 61},
                      NumberCase{"GenBankUnnumbered", kStart, "  acgtacgt 1201", std::nullopt},
                      NumberCase{"GenBankDigitsAgainstABase", kStart, "   61acgt", std::nullopt},
                      NumberCase{"GenBankNumberOnly", kStart, "      3001", 3001},
                      NumberCase{"GenBankPastTheMost", kStart, " 123456789012345678901234 a",
                                 1'000'000'000'000'000'000},
                      NumberCase{"Embl", kEnd, "     gaattcaaac gt                    12", 12},
                      NumberCase{"EmblBlanksAfter", kEnd, "     acgt 4   ", 4},
                      NumberCase{"EmblNumberOnly", kEnd, "                 3000", 3000},
                      NumberCase{"EmblUnnumbered", kEnd, "     acgtacgt", std::nullopt},
                      NumberCase{"EmblDigitsAgainstABase", kEnd, "     acgt12", std::nullopt},
                      NumberCase{"EmblBaseAfterTheNumber", kEnd, "     acgt 12 a", std::nullopt},
                      NumberCase{"EmblNumberedAtTheStart", kEnd, "  12 acgt", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enzsplit
