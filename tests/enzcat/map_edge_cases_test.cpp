// enzcat map --within at its edges: a site whose cut is not known lies in the region when every
// base of it does, round the origin of a circle too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/enzcat/map_fixture.h"

namespace enzsplit::enzcat {
namespace {

struct SiteRegionCase {
  const char* name;
  std::string bases;
  std::string region;
  bool circular;
  std::string listed;  // the line of the sites whose cut is not known, "" for none
};

class SitesWithinARegion : public Map, public ::testing::WithParamInterface<SiteRegionCase> {};

// A site whose cut is not known is listed with --within when every base of it lies in the region:
// not when it runs out of the region and, round the circle, back in.
TEST_P(SitesWithinARegion, AreListedWhenAllTheirBasesLieThere) {
  const SiteRegionCase& c = GetParam();
  files_.SetFile("lab.enz", Line("Bare", "GATTACA"));
  files_.SetFile("s.fa", ">s\n" + c.bases + "\n");
  EXPECT_EQ(Run({"--within", c.region, c.circular ? "--circular" : "--linear", "lab.enz", "s.fa"}),
            0)
      << Err();
  const std::string out = Out();
  const std::size_t at = out.find("Sites, cut not known");
  EXPECT_EQ(at == std::string::npos ? "" : out.substr(at, out.find('\n', at) + 1 - at), c.listed)
      << out;
}

const std::string kBareAt6 = "Sites, cut not known (1): Bare at 6\n";
const std::string kBareAt9 = "Sites, cut not known (1): Bare at 9\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, SitesWithinARegion,
    ::testing::Values(
        // Bare's seven bases are 6-12 of twelve.
        SiteRegionCase{"AllItsBases", "TTTTTGATTACA", "6-12", true, kBareAt6},
        SiteRegionCase{"AllItsBasesLinear", "TTTTTGATTACA", "5-12", false, kBareAt6},
        SiteRegionCase{"StartingPastItsFirst", "TTTTTGATTACA", "7-12", true, ""},
        SiteRegionCase{"EndingBeforeItsLast", "TTTTTGATTACA", "6-11", true, ""},
        // 12-6 holds its first and last bases, 1-6 its first and the cut after its last (before
        // base 1), neither its bases 7-11.
        SiteRegionCase{"OutOfTheRegionAndBackIn", "TTTTTGATTACA", "1-6", true, ""},
        SiteRegionCase{"OutOfARegionRoundTheOrigin", "TTTTTGATTACA", "12-6", true, ""},
        SiteRegionCase{"TheWholeCircle", "TTTTTGATTACA", "6-5", true, kBareAt6},
        // Bare across the origin: bases 9-12 and 1-3.
        SiteRegionCase{"AcrossTheOrigin", "ACATTTTTGATT", "9-3", true, kBareAt9},
        SiteRegionCase{"AcrossTheOriginPastTheRegion", "ACATTTTTGATT", "9-2", true, ""},
        SiteRegionCase{"AcrossTheOriginBeforeTheRegion", "ACATTTTTGATT", "10-3", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enzsplit::enzcat
