/*
 * Checks the translation of REBASE recognition sites into the catalogue's own letters, and the
 * catalogue lines built from them. The tests go from the single letter, through the whole site
 * with its cut marks, to the finished line with name and site in their columns. Refusals are
 * tested as closely as successes: a result carries either its text or a reason, and the reason's
 * wording is compared too.
 */
#include "rebase/rebase_site.h"

#include <gtest/gtest.h>

#include <string>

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

// Letters and cut are translated together: in GTY^RAC, Y gives Q, ^ gives / and R gives P, so
// GTQ/PAC. A cut away from the site, as in GAAGA(8/7), leaves no slash, yet the site is still
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, RebaseSites,
    ::testing::Values(SiteCase{"G^AATTC", true, "G/AATTC"}, SiteCase{"GTY^RAC", true, "GTQ/PAC"},
                      SiteCase{"GT^MKAC", true, "GT/VWAC"}, SiteCase{"GWGCW^C", true, "GRGCR/C"},
                      SiteCase{"GAAGA(8/7)", true, "GAAGA"},
                      SiteCase{"(8/13)GACNNNNNNTGG(12/7)", true, "GACNNNNNNTGG"},
                      SiteCase{"GATC^", true, "GATC/"}, SiteCase{"GDGCH^C", false, "D"},
                      // A cut just before the first base, or just after the last, is on the
                      // site's ends.
                      SiteCase{"(0/4)GATC", true, "/GATC"}, SiteCase{"GATC(0/4)", true, "GATC/"},
                      SiteCase{"CCSGG", true, "CCSGG"}, SiteCase{"GCNGC", true, "GCNGC"},
                      SiteCase{"ACNNNNGTAYC", true, "ACNNNNGTAQC"}, SiteCase{"CVGG", false, "V"},
                      SiteCase{"GBTC", false, "B"}, SiteCase{"?", false, "unknown"},
                      SiteCase{"", false, "no recognition"},
                      SiteCase{"GATC,GGATC", false, "more than one"},
                      SiteCase{"G^AA^TTC", false, "cut mark"},
                      SiteCase{"GAAGA(8/7", false, "parentheses"},
                      SiteCase{"GA-TC", false, "no base"}),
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

// HincII is padded with 18 blanks to 24 columns. A name of exactly 24 bytes touches its sequence
// with no blank between.
TEST(MakeCatalogueEntry, WritesTheNameToColumn24ThenTheSequenceOrSaysWhyNot) {
  EXPECT_EQ(MakeCatalogueEntry("HincII", "GTY^RAC").line, "HincII                  GTQ/PAC");
  EXPECT_EQ(MakeCatalogueEntry(std::string(24, 'X'), "GATC").line, std::string(24, 'X') + "GATC");
  EXPECT_EQ(MakeCatalogueEntry(std::string(25, 'X'), "GATC").reason,
            "name longer than the 24 columns of the name field (25 bytes)");
  // Columns are bytes: nine characters of UTF-8 may not fit.
  std::string nine;
  // Three bytes each: 8 * 3 = 24, and the X makes 25 bytes in nine characters.
  for (int k = 0; k < 8; ++k) nine += "\xE2\x85\xA0";  // U+2160, Roman numeral one
  EXPECT_EQ(MakeCatalogueEntry(nine + "X", "GATC").reason,
            "name longer than the 24 columns of the name field (25 bytes)");
  // The last two names hold U+009B and U+0080, control characters that take two bytes in UTF-8, so
  // a test of single bytes below 0x20 would miss them.
  for (const char* name : {"Eco\tRI", "Eco\x7fRI", "Eco\xC2\x9BRI", "Eco\xC2\x80RI"}) {
    EXPECT_EQ(MakeCatalogueEntry(name, "GATC").reason, "a tab or control character in the name")
        << name;
  }
  EXPECT_TRUE(MakeCatalogueEntry("Eco\xC2\xA0RI", "GATC").ok) << "U+00A0 is no control";
  // A site of which the reader kept only the start is told by its whole length.
  EXPECT_EQ(MakeCatalogueEntry("LongI", std::string(252, 'G'), 100000).reason,
            "site does not fit columns 25-49 (100000 characters)");
  EXPECT_EQ(MakeCatalogueEntry("CjeNIII", "?").reason, "unknown site (?)");
}

}  // namespace
}  // namespace enzsplit::enzcat
