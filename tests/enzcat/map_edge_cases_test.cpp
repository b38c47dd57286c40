// enzcat map at the edges where one wrong comparison still gives an answer that looks right: an
// overhang read round the origin, two breaks that share one strand's cut, a long site at the
// origin of a circle or at the end of a linear sequence, the lists of the text output
// (compatible ends, a digest whose enzymes cut at one place), and --within's region at the
// origin, for cuts and for sites whose cut is not known.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/enzcat/map_fixture.h"

namespace enzsplit::enzcat {
namespace {

class EdgeHits : public Map, public ::testing::WithParamInterface<HitCase> {};

TEST_P(EdgeHits, AreFoundOnceAndCutWhereTheirSitesSay) {
  ExpectBreaks(GetParam());
}

// Each line: site_start, strand, cut (top strand), bottom_cut, ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeHits,
    ::testing::Values(
        // An overhang of the sequence's own bases (N in the site) read round the origin: from
        // its first base, and from the base before it.
        HitCase{"OverhangFromTheOrigin", "G/GNCC", "GACCTTTTTTG", true, "11\t+\t11\t3\t5'GAC\n"},
        HitCase{"OverhangAcrossTheOrigin", "G/GNCC", "ACCTTTTTGG", true, "9\t+\t9\t2\t5'GAC\n"},
        // A 3' overhang is read from the bottom strand's cut.
        HitCase{"ThreePrimeOverhangAcrossTheOrigin", "GCCNNNN/NGGC", "TCAGGCTTTTTGCCAG", true,
                "12\t+\t2\t15\t3'GTC\n"},
        // Cuts on both sides with overhangs of two and three bases: the first hit's right break
        // and the second's left one share their top cut, not their bottom one, and are two.
        HitCase{"BreaksSharingTheirTopCut", "(2/4)GAC(4/1)", "AAAAAGACAAAAAAGACAAAAAAAAA", false,
                "6\t+\t3\t1\t3'AA\n6\t+\t12\t9\t3'AAA\n15\t+\t12\t10\t3'AA\n"
                "15\t+\t21\t18\t3'AAA\n",
                true},
        // A site whose most specific eight bases lie inside it (the S before them stands for two
        // bases) is checked letter by letter from its first: it may run across the origin of a
        // circle, never over the end of a linear sequence onto its start, and it may end at the
        // last base. At base 1 of a circle, it is found again past the origin: listed once.
        HitCase{"KeyedInsideAcrossTheOrigin", "SGATTACAGNNNS", "AGAAAAACGATTACAGAA", true,
                "8\t+\t-\t-\t-\n", true},
        HitCase{"KeyedInsideNotOverALinearEnd", "SGATTACAGNNNS", "AGAAAAACGATTACAGAA", false, "",
                true},
        HitCase{"KeyedInsideEndingAtTheLastBase", "SGATTACAGNNNS", "AAAAACGATTACAGAAAG", false,
                "6\t+\t-\t-\t-\n", true},
        HitCase{"KeyedInsideAtTheFirstBaseOfACircle", "SGATTACAGNNNS", "CGATTACAGAAAGTTTTT", true,
                "1\t+\t-\t-\t-\n", true},
        // Hits of both strands that make one break in a circle, at one place (GdiII) and
        // facing each other across the origin (BsaI), their starts far apart: one line, the
        // first hit's.
        HitCase{"BothStrandsOneBreakInACircle", "C/GGCCP", "ACGGCCGA", true,
                "2\t+\t2\t6\t5'GGCC\n"},
        HitCase{"TwoSitesOneBreakAcrossTheOrigin", "GGTCTC(1/5)",
                "AAAGAGACCA" + std::string(21, 'A') + "GGTCTCAAA", true, "4\t-\t38\t2\t5'AAAA\n",
                true},
        // Both strands at one start, the bottom one's found first (its key is its first eight
        // bases, the top one's its last three): the top strand's line comes first.
        HitCase{"BothStrandsAtOneStartTopFirst", "NNNNNNNNCGGCCR", "ACGGCCGAACGGCCGA", false,
                "2\t+\t-\t-\t-\n2\t-\t-\t-\t-\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A long site at base 1 of a circle is found again past the origin when a longer site makes the
// search read that far: listed once, at 1.
TEST_F(Map, ListsALongSiteAtTheFirstBaseOfACircleOnce) {
  files_.SetFile("lab.enz", Line("BglI", "GCCNNNN/NGGC") + Line("DrdI", "GACNNNN/NNGTC"));
  files_.SetFile("s.fa", ">s\nGCCAAAAAGGC" + std::string(32, 'T') + "\n");
  EXPECT_EQ(Run({"--format", "tsv", "--circular", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_EQ(Out(), std::string(kHeader) + "s\tBglI\t1\t+\t7\t4\t3'AAA\n");
}

// What the text output says, past the lines of each enzyme: a part of it, whole lines.
struct TextCase {
  const char* name;
  std::string enzymes;  // the ENZYMES file
  std::string bases;
  std::vector<std::string> options;
  std::string part;
};

class TextReports : public Map, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextReports, TellTheBreaksAsTheyAre) {
  const TextCase& c = GetParam();
  files_.SetFile("lab.enz", c.enzymes);
  files_.SetFile("s.fa", ">s\n" + c.bases + "\n");
  std::vector<std::string> arguments = c.options;
  arguments.insert(arguments.end(), {"lab.enz", "s.fa"});
  EXPECT_EQ(Run(arguments), 0) << Err();
  EXPECT_NE(Out().find(c.part), std::string::npos) << Out();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextReports,
    ::testing::Values(
        // Two breaks that share their top cut are two cuts, at one place.
        TextCase{"BreaksSharingTheirTopCut",
                 Withrefm(RebaseEnzyme("Enz", "(2/4)GAC(4/1)")),
                 "AAAAAGACAAAAAAGACAAAAAAAAA",
                 {},
                 // Ends wider than their column stand on a line of their own.
                 "\nEnz                      (2/4)GAC(4/1) 3'NN,3'NNN\n"
                 "                                                    4  3 12 21\n"},
        // A site wider than its column (16) stands on a line of its own, the columns after it
        // below; the other enzymes' positions keep the room of the line, not one a line.
        TextCase{
            "ALongSiteStandsOnALineOfItsOwn",
            Withrefm(RebaseEnzyme("BcgI", "(10/12)CGANNNNNNTGC(12/10)") +
                     RebaseEnzyme("MseI", "T^TAA")),
            std::string(20, 'A') + "CGAAAAAAATGC" + std::string(20, 'A') +
                [] {
                  std::string repeats;
                  for (int k = 0; k < 16; ++k) repeats += "TTAAC";
                  return repeats;
                }() +
                std::string(10, 'A'),
            {},
            "\nBcgI                     (10/12)CGANNNNNNTGC(12/10)\n"
            "                                          3'NN      2  10 44\n"
            "                          sold by N\n"
            "MseI                     T^TAA            5'TA     16  53 58 63 68 73 78 83 88\n"
            "                                                       93 98 103 108 113 118 123\n"
            "                                                       128\n"},
        // EcoRI and BamHI each cut twice: EcoRI is grouped with MfeI once, BamHI with nobody.
        TextCase{"AnEnzymeIsNotCompatibleWithItself",
                 Line("EcoRI", "G/AATTC") + Line("MfeI", "C/AATTG") + Line("BamHI", "G/GATCC"),
                 "GAATTCAAGAATTCAACAATTGAAGGATCCAAGGATCCAA",
                 {},
                 "\nCompatible ends (1):\n  5'AATT: EcoRI, MfeI\n\n"},
        // Ends pair when one overhang is the other's reverse complement, as every Golden Gate
        // junction does: BsaI's 5'AATG with BsmBI's 5'CATT.
        TextCase{
            "OverhangsThatAreEachOthersReverseComplementPair",
            Withrefm(RebaseEnzyme("BsaI", "GGTCTC(1/5)") + RebaseEnzyme("BsmBI", "CGTCTC(1/5)")),
            "AAGGTCTCAAATGAAAACGTCTCACATTAAAA",
            {},
            "\nCompatible ends (1):\n  5'AATG/CATT: BsaI, BsmBI\n"},
        // BssSI's sites on the two strands leave 5'ACGA and 5'TCGT, which ligate: one group,
        // with BbsI's 5'TCGT.
        TextCase{"AnEnzymesEndsFromBothStrandsAreOneGroup",
                 Withrefm(RebaseEnzyme("BssSI", "C^ACGAG") + RebaseEnzyme("BbsI", "GAAGAC(2/6)")),
                 "AACACGAGAAAACTCGTGAAAAGAAGACAATCGTAAAA",
                 {},
                 "\nCompatible ends (1):\n  5'ACGA/TCGT: BssSI, BbsI\n"},
        // ...and BssSI alone pairs with nothing but itself: no group.
        TextCase{"AnEnzymeWhoseEndsPairWithEachOtherAlone",
                 Withrefm(RebaseEnzyme("BssSI", "C^ACGAG")),
                 "AACACGAGAAAACTCGTGAAAA",
                 {},
                 "\nCompatible ends (0): none\n"},
        // A 5' overhang never pairs with a 3' one, equal or reverse complement: BsaI's 5'AATG is
        // alone, the two 3' ends pair.
        TextCase{"FivePrimeAndThreePrimeEndsNeverPair",
                 Withrefm(RebaseEnzyme("BsaI", "GGTCTC(1/5)") + RebaseEnzyme("Rev", "GAAGCA(6/2)") +
                          RebaseEnzyme("Rev2", "GCTTGA(6/2)")),
                 "AAGGTCTCAAATGAAGAAGCAAACATTAAGCTTGAAAAATGAA",
                 {},
                 "\nCompatible ends (1):\n  3'AATG/CATT: Rev, Rev2\n"},
        // NotI's site holds EagI's, and both cut after its second base: one cut of the digest,
        // made by both.
        TextCase{"EnzymesOfADigestCuttingAtOnePlace",
                 Line("NotI", "GC/GGCCGC") + Line("EagI", "C/GGCCG"),
                 "AAAAAAAAAAGCGGCCGCAAAAAAAAAACGGCCGAAAAAAAAAA",
                 {"--digest", "NotI,EagI"},
                 // The digests come first, right after the sequence's line.
                 " ambiguous bases\nDigest with NotI, EagI: 3 fragments\n"
                 "        17 bp  bases 13-29, EagI+NotI to EagI\n"
                 "        15 bp  bases 30-44, EagI to end\n"
                 "        12 bp  bases 1-12, start to EagI+NotI\n"
                 "NotI  "},
        // One cut: a linear sequence in two pieces, a circle opened.
        TextCase{"ALinearDigestOfOneCut",
                 Line("EcoRI", "G/AATTC"),
                 "AAGAATTCAAAA",
                 {"--digest", "EcoRI"},
                 " ambiguous bases\nDigest with EcoRI: 2 fragments\n"
                 "         9 bp  bases 4-12, EcoRI to end\n"
                 "         3 bp  bases 1-3, start to EcoRI\nEcoRI  "},
        TextCase{"ACircularDigestOfOneCut",
                 Line("EcoRI", "G/AATTC"),
                 "AAGAATTCAAAA",
                 {"--circular", "--digest", "EcoRI"},
                 " ambiguous bases\nDigest with EcoRI: 1 fragment\n"
                 "        12 bp  bases 4-3, opened at both ends by EcoRI\nEcoRI  "},
        // An overhang that starts at the site's end: N's, none of them the site's.
        TextCase{"EndsStartingAtTheSitesEnd",
                 Withrefm(RebaseEnzyme("Enz", "GGTCTC(0/4)")),
                 "AAGGTCTCAAAAAAAA",
                 {},
                 "\nEnz                      GGTCTC(0/4) 5'NNNN     1  8\n"},
        // With --cuts 1 and no cut known in the catalogue, eight hits are kept of a site: there
        // are more.
        TextCase{"SitesPastThoseKept",
                 Line("Bare", "GATC"),
                 "GATCGATCGATCGATCGATCGATCGATCGATCGATCGATC",
                 {"--cuts", "1"},
                 "\nSites, cut not known (1): Bare at 1 5 9 13 17 21 25 29 and more\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A cut after the first base of --within's region is marked over that base, the name above it.
TEST_F(Map, PicturesACutAfterTheRegionsFirstBase) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  files_.SetFile("s.fa", ">s\nAAGAATTCAAAAAAAA\n");
  EXPECT_EQ(Run({"--picture", "--within", "3-12", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_NE(Out().find("\n"
                       "           EcoRI\n"
                       "           \\\n"
                       "        3  GAATTCAAAA\n"
                       "           CTTAAGTTTT\n"
                       "               /\n"),
            std::string::npos)
      << Out();
}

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
  std::string at;  // where the site whose cut is not known is listed, "" for not listed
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
  // The line says it speaks of the region.
  const std::string listed =
      c.at.empty() ? ""
                   : "Sites, cut not known, within " + c.region + " (1): Bare at " + c.at + "\n";
  EXPECT_EQ(at == std::string::npos ? "" : out.substr(at, out.find('\n', at) + 1 - at), listed)
      << out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SitesWithinARegion,
    ::testing::Values(
        // Bare's seven bases are 6-12 of twelve.
        SiteRegionCase{"AllItsBases", "TTTTTGATTACA", "6-12", true, "6"},
        SiteRegionCase{"AllItsBasesLinear", "TTTTTGATTACA", "5-12", false, "6"},
        SiteRegionCase{"StartingPastItsFirst", "TTTTTGATTACA", "7-12", true, ""},
        SiteRegionCase{"EndingBeforeItsLast", "TTTTTGATTACA", "6-11", true, ""},
        // 12-6 holds its first and last bases, 1-6 its first and the cut after its last (before
        // base 1), neither its bases 7-11.
        SiteRegionCase{"OutOfTheRegionAndBackIn", "TTTTTGATTACA", "1-6", true, ""},
        SiteRegionCase{"OutOfARegionRoundTheOrigin", "TTTTTGATTACA", "12-6", true, ""},
        SiteRegionCase{"TheWholeCircle", "TTTTTGATTACA", "6-5", true, "6"},
        // Bare across the origin: bases 9-12 and 1-3.
        SiteRegionCase{"AcrossTheOrigin", "ACATTTTTGATT", "9-3", true, "9"},
        SiteRegionCase{"AcrossTheOriginPastTheRegion", "ACATTTTTGATT", "9-2", true, ""},
        SiteRegionCase{"AcrossTheOriginBeforeTheRegion", "ACATTTTTGATT", "10-3", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enzsplit::enzcat
