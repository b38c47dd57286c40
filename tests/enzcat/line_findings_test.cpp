#include "enzcat/line_findings.h"

#include <gtest/gtest.h>

#include "tests/support/catalogue_builder.h"

namespace enzsplit::enzcat {
namespace {

using testing::EnzymeLine;

std::vector<Finding> Find(const std::string& line) {
  std::vector<Finding> findings;
  FindInLine(line.substr(0, 255), line.size(), 7, findings);
  return findings;
}

TEST(FindInLine, AWellFormedLineHasNothingToTell) {
  for (const std::string& line :
       {EnzymeLine("EcoR1", "G/AATTC"), EnzymeLine("Hinc2", "GTQ/PAC"),
        EnzymeLine("AccI", "GT/VWAC"), EnzymeLine("EcoRII", "CCRGG"), EnzymeLine("Pal", "ARST"),
        EnzymeLine("Kpn I", "GGTAC/C"), EnzymeLine("Sau3AI", "/GATC"),
        EnzymeLine("Sfi1", "GGCCNNNN/NGGCC"), std::string(24, 'X') + "GAATTC",
        EnzymeLine("Full", std::string(24, 'A') + "/")}) {
    EXPECT_TRUE(Find(line).empty()) << line << ": " << Find(line)[0].text;
  }
}

struct FindingCase {
  std::string line;
  std::size_t column;
  const char* words;  // a part of the finding's text
};

class LineFindings : public ::testing::TestWithParam<FindingCase> {};

TEST_P(LineFindings, NameWhatAndWhere) {
  const std::vector<Finding> findings = Find(GetParam().line);
  ASSERT_EQ(findings.size(), 1u) << GetParam().line;
  EXPECT_EQ(findings[0].line, 7);
  EXPECT_EQ(findings[0].column, GetParam().column);
  EXPECT_NE(findings[0].text.find(GetParam().words), std::string::npos) << findings[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineFindings,
    ::testing::Values(FindingCase{EnzymeLine("Hinc2", "GTY/RAC"), 27,
                                  "looks like IUPAC, where Y and R mean other bases than here: "
                                  "in this code it is GTQ/PAC"},
                      FindingCase{EnzymeLine("K", "GGWKCC"), 28, "W and K mean other bases"},
                      FindingCase{EnzymeLine("M", "GMC"), 26, "in this code it is GVC"},
                      FindingCase{EnzymeLine("B", "GBDC"), 26,
                                  "IUPAC B (C, G or T) and D (A, G or T) have no code"},
                      FindingCase{EnzymeLine("V", "GKVC"), 26, "IUPAC V (A, C or G) has no code"},
                      FindingCase{EnzymeLine("D", "GDC"), 26, "IUPAC D (A, G or T) has no code"},
                      FindingCase{EnzymeLine("H", "GHC"), 26, "IUPAC H (A, C or T) has no code"},
                      FindingCase{EnzymeLine("EcoRII", "CCWGG"), 27,
                                  "read as IUPAC, CCWGG is palindromic, in this code it is not (W "
                                  "means other bases here); if it comes from IUPAC, write CCRGG"},
                      FindingCase{"BamHI                  G/GATCC", 24,
                                  "the sequence seems to start at column 24, before 25"},
                      FindingCase{EnzymeLine("U", "GUC"), 26, "U is no base here: write T"},
                      FindingCase{EnzymeLine("Small", "GaaTTC"), 26, "2 small letter"},
                      FindingCase{EnzymeLine("Trail", "GAATTC "), 31, "not palindromic"},
                      FindingCase{EnzymeLine("Note", "GAATTC x"), 31, "blank inside"},
                      FindingCase{EnzymeLine("Late", "  GAATTC"), 25, "column 27"},
                      FindingCase{EnzymeLine("Two", "GA/A/TTC"), 29, "second slash"},
                      FindingCase{EnzymeLine("Long", std::string(26, 'A')), 50, "past column 49"},
                      FindingCase{"Short", 6, "ends before column 25"},
                      FindingCase{"", 1, "empty line"},
                      FindingCase{EnzymeLine("Tab\t", "GAATTC"), 4, "tab"},
                      FindingCase{EnzymeLine("Esc\x1b", "GAATTC"), 4, "^["},
                      // C1 controls as UTF-8 writes them: U+009B acts as ESC [ on a terminal.
                      FindingCase{EnzymeLine("Csi\xC2\x9B", "GAATTC"), 4,
                                  "control character \\xc2\\x9b in the line"},
                      FindingCase{EnzymeLine("Nel", "GA\xC2\x85TC"), 27, "control character"},
                      FindingCase{EnzymeLine("Blank", "   "), 25, "only blanks"},
                      FindingCase{EnzymeLine("Wide", std::string(60, 'A')).substr(0, 49) +
                                      std::string(40, ' '),
                                  81, "longer than 80"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(FindInLine, ANameRunningIntoColumn25IsNamedAsSuch) {
  const std::vector<Finding> findings = Find("AVeryLongEnzymeNameOver24x GAATTC");
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings[0].column, 25u);
  EXPECT_NE(findings[0].text.find("name seems to run past column 24"), std::string::npos);
}

}  // namespace
}  // namespace enzsplit::enzcat
