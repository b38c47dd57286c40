/*
 * Checks what FindInLine reports about one line of an enzyme list, where the name fills columns
 * 1-24 and the sequence starts at column 25. The tests pass their lines through Find, which
 * returns whatever findings were appended to an empty vector. Well-formed lines must give none; a
 * table of odd lines pins the line number, the column and a part of the text of the one finding
 * expected. A last test looks only at the first finding, since a name that overruns its field may
 * upset the rest of the line too.
 */
#include "enzcat/sources/line_findings.h"

#include <gtest/gtest.h>

#include "tests/support/catalogue_builder.h"

namespace enzsplit::enzcat {
namespace {

using testing::EnzymeLine;

std::vector<Finding> Find(const std::string& line) {
  std::vector<Finding> findings;
  // The text is cut to 255 characters but the length passed is that of the whole line, so the two
  // differ for longer input. The 7 is an arbitrary line number that LineFindings expects back in
  // the finding.
  FindInLine(line.substr(0, 255), line.size(), 7, findings);
  return findings;
}

TEST(FindInLine, AWellFormedLineHasNothingToTell) {
  // Two entries sit on the field limits: 24 X's fill the name field, so GAATTC starts at column 25
  // with no blank before it, and 24 A's with a slash take columns 25-49, the last ones allowed.
  for (const std::string& line :
       {EnzymeLine("EcoR1", "G/AATTC"), EnzymeLine("Hinc2", "GTQ/PAC"),
        EnzymeLine("AccI", "GT/VWAC"), EnzymeLine("EcoRII", "CCRGG"), EnzymeLine("Pal", "ARST"),
        EnzymeLine("Kpn I", "GGTAC/C"), EnzymeLine("Sau3AI", "/GATC"),
        EnzymeLine("Sfi1", "GGCCNNNN/NGGCC"), std::string(24, 'X') + "GAATTC",
        EnzymeLine("Full", std::string(24, 'A') + "/")}) {
    // The streamed message is evaluated only when the expectation fails, so [0] is not reached on
    // an empty vector.
    EXPECT_TRUE(Find(line).empty()) << line << ": " << Find(line)[0].text;
  }
}

struct FindingCase {
  // Becomes the test's name suffix, so it must be unique in the table and made of letters and
  // digits.
  const char* name;
  std::string line;
  // Counted from 1 over the whole line, padding included: the five letters of "Short" end the
  // line, and the finding is at 6.
  std::size_t column;
  const char* words;  // a part of the finding's text
};

class LineFindings : public ::testing::TestWithParam<FindingCase> {};

TEST_P(LineFindings, NameWhatAndWhere) {
  const std::vector<Finding> findings = Find(GetParam().line);
  // Stops the test here if the count is wrong, as the checks below index findings[0]. Exactly one
  // also means that several odd letters share a finding: GBDC gives one at B, column 26, not
  // another at D.
  ASSERT_EQ(findings.size(), 1u) << GetParam().line;
  EXPECT_EQ(findings[0].line, 7);
  EXPECT_EQ(findings[0].column, GetParam().column);
  EXPECT_NE(findings[0].text.find(GetParam().words), std::string::npos) << findings[0].text;
}

// The expected column is 25 plus the offset of the offending character in the sequence: in GTY/RAC
// the Y is two letters in, so 27, and in GGGAC(10/14) the parenthesis is five in, so 30.
// LongerThan80 keeps 49 characters and adds 40 blanks, 89 in all, so that nothing but blanks lies
// past column 49 and the width alone is reported, at 81.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineFindings,
    ::testing::Values(
        FindingCase{"IupacSite", EnzymeLine("Hinc2", "GTY/RAC"), 27,
                    "looks like IUPAC, where Y and R mean other bases than here: "
                    "in this code it is GTQ/PAC"},
        FindingCase{"IupacLettersBothCodesHave", EnzymeLine("K", "GGWKCC"), 28,
                    "W and K mean other bases"},
        FindingCase{"IupacM", EnzymeLine("M", "GMC"), 26, "in this code it is GVC"},
        FindingCase{"IupacWithoutCodes", EnzymeLine("B", "GBDC"), 26,
                    "IUPAC B (C, G or T) and D (A, G or T) have no code"},
        FindingCase{"IupacV", EnzymeLine("V", "GKVC"), 26, "IUPAC V (A, C or G) has no code"},
        FindingCase{"IupacD", EnzymeLine("D", "GDC"), 26, "IUPAC D (A, G or T) has no code"},
        FindingCase{"IupacH", EnzymeLine("H", "GHC"), 26, "IUPAC H (A, C or T) has no code"},
        FindingCase{"PalindromicOnlyAsIupac", EnzymeLine("EcoRII", "CCWGG"), 27,
                    "read as IUPAC, CCWGG is palindromic, in this code it is not (W "
                    "means other bases here); if it comes from IUPAC, write CCRGG"},
        FindingCase{"SequenceBegunInTheNameField", "BamHI                  G/GATCC", 24,
                    "the sequence seems to start at column 24, before 25"},
        FindingCase{"U", EnzymeLine("U", "GUC"), 26, "U is no base here: write T"},
        // A site pasted from REBASE: one finding, with the site as this format writes it.
        FindingCase{"RebaseCaret", EnzymeLine("EcoRI", "G^AATTC"), 26,
                    "REBASE's cut notation, which this format does not read: write G/AATTC"},
        // Import refuses such a record: the line is not given a cut either would take.
        FindingCase{"RebaseCaretAndParentheses", EnzymeLine("EcoRI", "G^AATTC(1/5)"), 26,
                    "REBASE's cut notation, which this format does not read: the site cannot be "
                    "written here (both a cut mark (^) and a cut in parentheses)"},
        FindingCase{"RebaseCutOutsideTheSite", EnzymeLine("BsmFI", "GGGAC(10/14)"), 30,
                    "REBASE's cut notation, which this format does not read: the cut lies "
                    "outside the site, which this format cannot mark; write GGGAC"},
        // CdiI, cut blunt after its fourth base: a slash there would cut the other strand after
        // the first.
        FindingCase{"RebaseCutNotAtTheMirror", EnzymeLine("CdiI", "CATCG(-1/-1)"), 30,
                    "REBASE's cut notation, which this format does not read: the other strand "
                    "is not cut at the mirror place, as a slash would say; write CATCG"},
        FindingCase{"SmallLetters", EnzymeLine("Small", "GaaTTC"), 26, "2 small letter"},
        FindingCase{"TrailingBlank", EnzymeLine("Trail", "GAATTC "), 31, "not palindromic"},
        FindingCase{"NoteAfterABlank", EnzymeLine("Note", "GAATTC x"), 31, "blank inside"},
        FindingCase{"LateStart", EnzymeLine("Late", "  GAATTC"), 25, "column 27"},
        FindingCase{"SecondSlash", EnzymeLine("Two", "GA/A/TTC"), 29, "second slash"},
        FindingCase{"PastColumn49", EnzymeLine("Long", std::string(26, 'A')), 50, "past column 49"},
        FindingCase{"NoSequence", "Short", 6, "ends before column 25"},
        FindingCase{"EmptyLine", "", 1, "empty line"},
        FindingCase{"Tab", EnzymeLine("Tab\t", "GAATTC"), 4, "tab"},
        FindingCase{"Escape", EnzymeLine("Esc\x1b", "GAATTC"), 4, "^["},
        // C1 controls as UTF-8 writes them: U+009B acts as ESC [ on a terminal.
        FindingCase{"C1Csi", EnzymeLine("Csi\xC2\x9B", "GAATTC"), 4,
                    "control character \\xc2\\x9b in the line"},
        FindingCase{"C1InTheSite", EnzymeLine("Nel", "GA\xC2\x85TC"), 27, "control character"},
        FindingCase{"OnlyBlanks", EnzymeLine("Blank", "   "), 25, "only blanks"},
        FindingCase{"LongerThan80",
                    EnzymeLine("Wide", std::string(60, 'A')).substr(0, 49) + std::string(40, ' '),
                    81, "longer than 80"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FindInLine, ANameRunningIntoColumn25IsNamedAsSuch) {
  // The name is 26 characters long, so its last two stand in columns 25 and 26, where the sequence
  // belongs.
  const std::vector<Finding> findings = Find("AVeryLongEnzymeNameOver24x GAATTC");
  // Unlike the table's test, this one allows further findings, but the one about the name must
  // come first.
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings[0].column, 25u);
  EXPECT_NE(findings[0].text.find("name seems to run past column 24"), std::string::npos);
}

}  // namespace
}  // namespace enzsplit::enzcat
