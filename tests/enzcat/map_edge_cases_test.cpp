// enzcat map --within at its edges: the cut at the origin of a circle, from either side, and a
// site whose cut is not known, which lies in the region when every base of it does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/enzcat/map_fixture.h"

namespace enzsplit::enzcat {
namespace {

struct RegionEdgeCase {
  const char* name;
  std::string region;
  bool circular;
  std::string enzymes;  // those listed, in catalogue order
};

class RegionEdges : public Map, public ::testing::WithParamInterface<RegionEdgeCase> {};

// A cut after the last base of a circle is the cut before its first: it lies within a region
// that starts at base 1 as it does within one that ends at the last base or runs round the
// origin. An enzyme that does not cut has no cut within the region: it is not listed.
TEST_P(RegionEdges, ListTheEnzymesAllOfWhoseCutsLieThere) {
  const RegionEdgeCase& c = GetParam();
  // EcoRI cuts after 10 and 14, BamHI after 30 and 34, EcoRV (GAT/ATC, its site across the
  // origin) after 60 on both strands; NotI has no site.
  std::string bases(60, 'T');
  bases.replace(9, 6, "GAATTC");
  bases.replace(29, 6, "GGATCC");
  bases.replace(0, 3, "ATC");
  bases.replace(57, 3, "GAT");
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC") + Line("BamHI", "G/GATCC") +
                                Line("EcoRV", "GAT/ATC") + Line("NotI", "GC/GGCCGC"));
  files_.SetFile("s.fa", ">s\n" + bases + "\n");
  EXPECT_EQ(Run({"--within", c.region, c.circular ? "--circular" : "--linear", "lab.enz", "s.fa"}),
            0)
      << Err();
  // The enzymes' lines come after the sequence's and before the lists.
  const std::string out = Out();
  std::string listed;
  for (std::size_t at = out.find('\n') + 1; at < out.size() && out.compare(at, 9, "Cut once ") != 0;
       at = out.find('\n', at) + 1) {
    listed += out.substr(at, out.find(' ', at) - at) + " ";
  }
  EXPECT_EQ(listed, c.enzymes) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegionEdges,
    ::testing::Values(RegionEdgeCase{"FromTheFirstBase", "1-20", true, "EcoRI EcoRV "},
                      RegionEdgeCase{"FromTheLastBase", "60-20", true, "EcoRI EcoRV "},
                      // EcoRI's bottom cut just after the region's last base.
                      RegionEdgeCase{"FromTheLastBaseToACut", "60-14", true, "EcoRI EcoRV "},
                      RegionEdgeCase{"ToTheLastBase", "40-60", true, "EcoRV "},
                      RegionEdgeCase{"TheWholeCircle", "1-60", true, "EcoRI BamHI EcoRV "},
                      RegionEdgeCase{"FromTheSecondBase", "2-20", true, "EcoRI "},
                      RegionEdgeCase{"ToTheBaseBeforeTheLast", "40-59", true, ""},
                      // One base, of a linear sequence: no region round its origin.
                      RegionEdgeCase{"OneBaseOfALinearOne", "14-14", false, ""},
                      // Linear, EcoRV's site is not there.
                      RegionEdgeCase{"Linear", "1-20", false, "EcoRI "}),
    [](const auto& info) { return std::string(info.param.name); });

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
