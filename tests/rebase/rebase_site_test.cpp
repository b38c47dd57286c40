#include "rebase/rebase_site.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enzyme/catalogue_notation.h"
#include "enzyme/iupac_codes.h"
#include "tests/support/case_name.h"

namespace enzsplit::enzcat {
namespace {

// The two strings are read in step: R becomes P, Y becomes Q, W becomes R, M becomes V and K
// becomes W. B, D, H, V and X have no code and give NUL. The five NULs are added by count because
// a NUL inside the literal would end it early.
TEST(CatalogueCodeOf, TranslatesIupacIntoThisCataloguesCodes) {
  const std::string iupac = "ACGTNRYWSMKBDHVX";
  const std::string here = std::string("ACGTNPQRSVW") + std::string(5, '\0');
  for (std::size_t i = 0; i < iupac.size(); ++i) {
    EXPECT_EQ(CatalogueCodeOf(iupac[i]), here[i]) << iupac[i];
  }
}

struct SiteCase {
  const char* rebase;
  bool ok;
  const char* expected;  // the sequence, or a word of the reason
};

class RebaseSites : public ::testing::TestWithParam<SiteCase> {};

TEST_P(RebaseSites, BecomeThisCataloguesSequenceOrAreRefusedWithAReason) {
  const TranslatedSite site = TranslateRebaseSite(GetParam().rebase);
  EXPECT_EQ(site.ok, GetParam().ok) << site.reason;
  if (GetParam().ok) {
    EXPECT_EQ(site.sequence, GetParam().expected);
  } else {
    EXPECT_NE(site.reason.find(GetParam().expected), std::string::npos) << site.reason;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RebaseSites,
    ::testing::Values(
        SiteCase{"G^AATTC", true, "G/AATTC"}, SiteCase{"GTY^RAC", true, "GTQ/PAC"},
        SiteCase{"GT^MKAC", true, "GT/VWAC"}, SiteCase{"GWGCW^C", true, "GRGCR/C"},
        SiteCase{"GAAGA(8/7)", true, "GAAGA"},
        SiteCase{"(8/13)GACNNNNNNTGG(12/7)", true, "GACNNNNNNTGG"},
        SiteCase{"GATC^", true, "GATC/"}, SiteCase{"GDGCH^C", false, "D"},
        SiteCase{"CCSGG", true, "CCSGG"}, SiteCase{"GCNGC", true, "GCNGC"},
        SiteCase{"ACNNNNGTAYC", true, "ACNNNNGTAQC"}, SiteCase{"CVGG", false, "V"},
        SiteCase{"GBTC", false, "B"}, SiteCase{"?", false, "unknown"},
        SiteCase{"", false, "no recognition"}, SiteCase{"GATC,GGATC", false, "more than one"},
        SiteCase{"G^AA^TTC", false, "cut mark"}, SiteCase{"GAAGA(8/7", false, "parentheses"},
        SiteCase{"GA-TC", false, "no base"},
        // The numbers in parentheses are whole numbers and nothing else, read as
        // EMBOSS's are: no sign, blank or empty number is taken for another.
        SiteCase{"GGTCTC(+1/ 5)", false, "not (N/N)"}, SiteCase{"(/5)GATC", false, "not (N/N)"},
        SiteCase{"GAATTC( 1/5)", false, "not (N/N)"}, SiteCase{"GGTCTC(1/5 )", false, "not (N/N)"},
        SiteCase{"GATC(+0/+0)", false, "not (N/N)"},
        SiteCase{"GATC(99999999999999999999/1)", false, "not (N/N)"},
        SiteCase{"GATC(9223372036854775807/1)", false, "farther than 10000"},
        SiteCase{"(1/-10001)GATC", false, "farther than 10000"},
        SiteCase{"GATC(10000/-10000)", true, "GATC"}, SiteCase{"GATC(-0/05)", true, "GATC"},
        // A caret and parentheses together say two cuts: neither is taken.
        SiteCase{"G^AATTC(1/5)", false, "both a cut mark (^) and a cut"},
        SiteCase{"(1/1)G^ATC", false, "both a cut mark (^) and a cut"},
        SiteCase{"GATC(1/5),", false, "no recognition sequence"}),
    [](const auto& info) { return testing::CaseNameOf(info.param.rebase); });

// A catalogue's slash cuts the strand its site is read on there, and the other strand at the
// mirror place: a cut REBASE gives is written as a slash only where that says REBASE's own pair,
// and the catalogue line then maps as REBASE's record does. Any other cut is left out, as one
// outside the site is.
struct CutCase {
  const char* rebase;
  const char* written;
  bool leftOut;
  bool notMirrored;
};

class RebaseCuts : public ::testing::TestWithParam<CutCase> {};

TEST_P(RebaseCuts, BecomeASlashOnlyWhereItsMirrorIsRebasesPair) {
  const CutCase& c = GetParam();
  const TranslatedSite site = TranslateRebaseSite(c.rebase);
  ASSERT_TRUE(site.ok) << site.reason;
  EXPECT_EQ(site.sequence, c.written);
  EXPECT_EQ(site.cutLeftOut, c.leftOut);
  EXPECT_EQ(site.cutNotMirrored, c.notMirrored);
  const SiteReading rebase = ReadRebaseSite(c.rebase);
  ASSERT_EQ(rebase.sites.size(), 1u) << rebase.reason;
  const CatalogueSiteResult line = ReadCatalogueSite(site.sequence);
  ASSERT_TRUE(line.site) << line.reason;
  if (site.sequence.find('/') != std::string::npos) {
    ASSERT_EQ(line.site->pairCount, 1u);
    EXPECT_EQ(line.site->pairs[0], rebase.sites[0].pairs[0]) << "the slash maps as REBASE's cut";
  } else {
    EXPECT_EQ(line.site->pairCount, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RebaseCuts,
    ::testing::Values(
        CutCase{"CCGC(-3/-1)", "C/CGC", false, false},      // AciI
        CutCase{"CCCAGC(-1/-5)", "CCCAG/C", false, false},  // GsaI
        CutCase{"CATCG(-1/-1)", "CATCG", true, true},       // CdiI: blunt after its fourth base
        CutCase{"GGGTC(-3/0)", "GGGTC", true, true},        // BssIMI: bottom cut at the end
        CutCase{"GGATG(0/4)", "GGATG", true, true},         // top cut at the end, bottom past it
        CutCase{"(-2/0)GATC", "GATC", true, true},
        // A cut just before the first base, or just after the last, is on the site's ends.
        CutCase{"GATC(0/4)", "GATC", true, true}, CutCase{"(0/4)GATC", "GATC", true, true},
        CutCase{"GATC(0/-4)", "GATC/", false, false}, CutCase{"(0/-4)GATC", "/GATC", false, false},
        // TspRI: the mirror place lies around the palindromic core CASTG.
        CutCase{"CASTGNN(0/-9)", "CASTGNN/", false, false},
        CutCase{"CASTGNN(0/-7)", "CASTGNN", true, true},
        // A caret cuts the other strand at the mirror place, palindromic site or not.
        CutCase{"G^GATCC", "G/GATCC", false, false}, CutCase{"CCTC^AGC", "CCTC/AGC", false, false},
        CutCase{"CASTGNN^", "CASTGNN/", false, false},
        CutCase{"GAAGA(8/7)", "GAAGA", true, false},  // outside the site
        CutCase{"(1/1)GATC(1/1)", "GATC", true, false}),
    [](const auto& info) { return testing::CaseNameOf(info.param.rebase); });

// The slash takes a column of its own: 12 + 1 + 12 = 25 fits and one more base does not. Without a
// cut, 25 bases fit.
TEST(TranslateRebaseSite, KeepsTwentyFiveCharactersWithTheSlashAndNoMore) {
  const std::string fits = std::string(12, 'A') + "^" + std::string(12, 'T');
  EXPECT_TRUE(TranslateRebaseSite(fits).ok);
  EXPECT_FALSE(TranslateRebaseSite(fits + "C").ok);
  EXPECT_TRUE(TranslateRebaseSite(std::string(25, 'G')).ok);
  EXPECT_FALSE(TranslateRebaseSite(std::string(26, 'G')).ok);
}

TEST(MakeCatalogueEntry, WritesTheNameToColumn24ThenTheSequenceOrSaysWhyNot) {
  EXPECT_EQ(MakeCatalogueEntry("HincII", "GTY^RAC").line, "HincII                  GTQ/PAC");
  EXPECT_EQ(MakeCatalogueEntry(std::string(24, 'X'), "GATC").line, std::string(24, 'X') + "GATC");
  EXPECT_EQ(MakeCatalogueEntry(std::string(25, 'X'), "GATC").reason,
            "name longer than the 24 columns of the name field (25 bytes)");
  // Columns are bytes: nine characters of UTF-8 may not fit.
  std::string nine;
  for (int k = 0; k < 8; ++k) nine += "\xE2\x85\xA0";  // U+2160, Roman numeral one
  EXPECT_EQ(MakeCatalogueEntry(nine + "X", "GATC").reason,
            "name longer than the 24 columns of the name field (25 bytes)");
  for (const char* name : {"Eco\tRI", "Eco\x7fRI", "Eco\xC2\x9BRI", "Eco\xC2\x80RI"}) {
    EXPECT_EQ(MakeCatalogueEntry(name, "GATC").reason, "a tab or control character in the name")
        << name;
  }
  EXPECT_TRUE(MakeCatalogueEntry("Eco\xC2\xA0RI", "GATC").ok) << "U+00A0 is no control";
  // A run of blanks in the name is where a reader takes the site to begin (one is a name's own).
  EXPECT_EQ(MakeCatalogueEntry("Hince   -=-=-=-=-=-cII", "GTY^RAC").reason,
            "two blanks in a row in the name (read as where its site begins)");
  EXPECT_TRUE(MakeCatalogueEntry("Kpn I", "GGTAC^C").ok);
  // A site of which the reader kept only the start is told by its whole length.
  EXPECT_EQ(MakeCatalogueEntry("LongI", std::string(252, 'G'), 100000).reason,
            "site does not fit columns 25-49 (100000 characters)");
  EXPECT_EQ(MakeCatalogueEntry("CjeNIII", "?").reason, "unknown site (?)");
}

}  // namespace
}  // namespace enzsplit::enzcat
