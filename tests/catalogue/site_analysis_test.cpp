#include "catalogue/site_analysis.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace enzsplit {
namespace {

TEST(SiteAnalysis, ComplementTable) {
  const std::string_view from = "ACGTPQRSVW1234N /acgtBX9";
  const std::string_view to = "TGCAQPRSWV4321N /acgtBX9";
  for (std::size_t i = 0; i < from.size(); ++i) {
    EXPECT_EQ(ComplementOf(from[i]), to[i]) << "complement of '" << from[i] << "'";
  }
}

TEST(SiteAnalysis, WeightTable) {
  for (char base : std::string_view("ACGT")) EXPECT_EQ(WeightOf(base), 1.0) << base;
  for (char base : std::string_view("PQRSVW")) EXPECT_EQ(WeightOf(base), 0.5) << base;
  for (char base : std::string_view("N1234 /acgtpqBXZ")) EXPECT_EQ(WeightOf(base), 0.0) << base;
}

TEST(SiteAnalysis, ReverseComplementKeepsTheLength) {
  EXPECT_EQ(ReverseComplement(EntrySite("GACGTC")).view(), "GACGTC");
  EXPECT_EQ(ReverseComplement(EntrySite("AAGCTTT")).view(), "AAAGCTT");
  EXPECT_EQ(ReverseComplement(EntrySite("GAATTC ")).view(), " GAATTC");
  EXPECT_EQ(ReverseComplement(EntrySite("PQVW12")).view(), "34VWPQ");
  EXPECT_EQ(ReverseComplement(EntrySite("")).view(), "");
}

struct SiteCase {
  const char* site;
  bool palindromic;
  double effectiveLength;
};

class SiteMeasures : public ::testing::TestWithParam<SiteCase> {};

TEST_P(SiteMeasures, PalindromeAndEffectiveLength) {
  const EntrySite site(GetParam().site);
  EXPECT_EQ(IsPalindromicSite(site), GetParam().palindromic);
  EXPECT_EQ(EffectiveLength(site), GetParam().effectiveLength);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SiteMeasures,
    ::testing::Values(SiteCase{"GTQPAC", true, 5.0},   // Hinc2
                      SiteCase{"GAATTC", true, 6.0},   // EcoR1
                      SiteCase{"", true, 0.0},         // empty site
                      SiteCase{"GANTC", true, 4.0},    // N is its own complement, weighs 0
                      SiteCase{"gaattc", false, 0.0},  // small letters are no bases
                      SiteCase{"gaac", false, 0.0},
                      SiteCase{"acca", true, 0.0},  // the same backwards, character by character
                      SiteCase{"GAATTC ", false, 6.0},  // trailing blank moves to the front
                      SiteCase{" GAATTC ", true, 6.0},
                      SiteCase{"1234", true, 0.0},     // digits complement but weigh 0
                      SiteCase{"G14C", true, 2.0},     // the manual's G1/4C: 1-4, 2-3
                      SiteCase{"GAA/TTC", true, 6.0},  // a kept second slash
                      SiteCase{"GRC", true, 2.5}, SiteCase{"RS", false, 1.0},
                      SiteCase{"PQRSVW", false, 3.0}, SiteCase{"GCCNNNNNGGC", true, 6.0},
                      SiteCase{"CCRRGG", true, 5.0}, SiteCase{"CCRGG", true, 4.5},
                      SiteCase{"GGTCTC", false, 6.0}),
    [](const auto& info) { return testing::CaseNameOf(info.param.site); });

}  // namespace
}  // namespace enzsplit
