// enzcat map --summary: a line per sequence and enzyme with its sites, breaks and fragments, and a
// line per digest; the fragments counted as the cuts come, as --fragments measures them.
#include "enzcat/writers/map_summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "enzcat/commands/map_command.h"
#include "sitesearch/cuts.h"
#include "tests/enzcat/map_fixture.h"
#include "tests/support/random_bases.h"

namespace enzsplit::enzcat {
namespace {

constexpr const char* kSummaryHeaderLine =
    "sequence\tenzyme\tsites\tbreaks\tfragments\tshortest\tlongest\n";

// EcoRI cuts after 2 and 14, BamHI after 23, FokI's site is at 31 (its cut not known), SmaI has
// no site: 36 bases.
constexpr const char* kS = ">s\nAGAATTCAAAAAAGAATTCAAAGGATCCAAGGATGA\n";
// SmaI cuts after 3, no other site: 10 bases.
constexpr const char* kT = ">t\nCCCGGGAAAA\n";
// EcoRI's site across the origin, cut after the last base.
constexpr const char* kU = ">u\nAATTCAAAG\n";

struct SummaryCase {
  const char* label;
  std::vector<std::string> options;
  std::string records;
  std::string lines;  // after the header
};

class MapSummary : public Map, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(MapSummary, CountsEachEnzymesSitesBreaksAndFragments) {
  const SummaryCase& c = GetParam();
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC") + Line("BamHI", "G/GATCC") +
                                Line("SmaI", "CCC/GGG") + Line("FokI", "GGATG"));
  files_.SetFile("s.fa", c.records);
  std::vector<std::string> arguments = c.options;
  arguments.insert(arguments.end(), {"--summary", "lab.enz", "s.fa"});
  EXPECT_EQ(Run(arguments), 0) << Err();
  EXPECT_EQ(Err(), "");
  EXPECT_EQ(Out(), kSummaryHeaderLine + c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapSummary,
    ::testing::Values(
        // An enzyme without a site has its line, with 0: the sequence is free of it.
        SummaryCase{"Linear",
                    {"--linear"},
                    kS,
                    "s\tEcoRI\t2\t2\t3\t2\t22\ns\tBamHI\t1\t1\t2\t13\t23\n"
                    "s\tSmaI\t0\t0\t1\t36\t36\ns\tFokI\t1\t-\t-\t-\t-\n"},
        SummaryCase{"Circular",
                    {"--circular"},
                    kS,
                    "s\tEcoRI\t2\t2\t2\t12\t24\ns\tBamHI\t1\t1\t1\t36\t36\n"
                    "s\tSmaI\t0\t0\t1\t36\t36\ns\tFokI\t1\t-\t-\t-\t-\n"},
        SummaryCase{"CircularCutAfterTheLastBase",
                    {"--circular", "--enzymes", "EcoRI"},
                    kU,
                    "u\tEcoRI\t1\t1\t1\t9\t9\n"},
        SummaryCase{"DigestLinear",
                    {"--linear", "--digest", "EcoRI,BamHI"},
                    kS,
                    "s\tEcoRI\t2\t2\t3\t2\t22\ns\tBamHI\t1\t1\t2\t13\t23\n"
                    "s\tSmaI\t0\t0\t1\t36\t36\ns\tFokI\t1\t-\t-\t-\t-\n"
                    "s\tEcoRI+BamHI\t3\t3\t4\t2\t13\n"},
        SummaryCase{"DigestCircularOfTheNamed",
                    {"--circular", "--enzymes", "SmaI", "--digest", "BamHI,EcoRI"},
                    kS,
                    "s\tSmaI\t0\t0\t1\t36\t36\ns\tBamHI\t1\t1\t1\t36\t36\n"
                    "s\tEcoRI\t2\t2\t2\t12\t24\ns\tBamHI+EcoRI\t3\t3\t3\t9\t15\n"},
        SummaryCase{"EveryRecord",
                    {"--linear", "--enzymes", "EcoRI,SmaI"},
                    std::string(kS) + kT,
                    "s\tEcoRI\t2\t2\t3\t2\t22\ns\tSmaI\t0\t0\t1\t36\t36\n"
                    "t\tEcoRI\t0\t0\t1\t10\t10\nt\tSmaI\t1\t1\t2\t3\t7\n"},
        // A choice lists only the enzymes it keeps: those that do not cut, for --cuts 0.
        SummaryCase{"CutsNone", {"--linear", "--cuts", "0"}, kS, "s\tSmaI\t0\t0\t1\t36\t36\n"},
        SummaryCase{"CutsOnce",
                    {"--linear", "--cuts", "1"},
                    std::string(kS) + kT,
                    "s\tBamHI\t1\t1\t2\t13\t23\nt\tSmaI\t1\t1\t2\t3\t7\n"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Map, SummaryRefusesAFormat) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  files_.SetFile("s.fa", kS);
  EXPECT_EQ(Run({"--summary", "--format", "tsv", "--fragments", "lab.enz", "s.fa"}), 2);
  EXPECT_EQ(
      Err(),
      "enzcat map: --summary writes its own TSV: no --format, --picture, --order or --fragments\n"
      "Try 'enzcat map --help'.\n");
}

// A record with more hits than map holds at once is summed up a group of enzymes at a time, each
// digest searched again alone: the lines are those of one search of all, the enzymes without a
// site and the one whose cut is not known included, and a record within the bound after it.
TEST_F(Map, SummaryOfHitsPastWhatIsHeldIsMadeAGroupOfEnzymesAtATime) {
  files_.SetFile("lab.enz", Line("AluI", "AG/CT") + Line("NotI", "GC/GGCCGC") +
                                Line("HaeIII", "GG/CC") + Line("FokI", "GGATG") +
                                Line("CviKI", "AG/CT") + Line("SfiI", "GGCCNNNN/NGGCC") +
                                Line("Sau3AI", "/GATC"));
  const std::string bases = RandomBases(20000, 53);
  files_.SetFile("s.fa", ">long\n" + bases + "\n>short\nAGCTGGCCGATC\n");
  MapOptions options;
  options.enzymes.path = "lab.enz";
  options.sequences = {"s.fa"};
  options.summary = true;
  options.digests = {{"AluI", "Sau3AI"}, {"HaeIII"}};
  ASSERT_EQ(RunMap(Io(), options), 0) << Err();
  const std::string whole = Out();
  ASSERT_EQ(std::count(whole.begin(), whole.end(), '\n'), 19) << whole;
  ASSERT_NE(whole.find("long\tNotI\t0\t0\t1\t20000\t20000\n"), std::string::npos) << whole;
  for (const std::size_t held : {std::size_t{1}, std::size_t{40}, std::size_t{300}}) {
    files_.SetFile("stdout", "");
    options.hitsHeld = held;
    EXPECT_EQ(RunMap(Io(), options), 0) << Err();
    EXPECT_EQ(Out(), whole) << held << " hits held";
  }
}

// The pieces counted as the cuts come are those FragmentsOf makes, on either topology, with
// cuts at the first and last places and cuts repeated.
TEST(FragmentCount, CountsThePiecesFragmentsOfMakes) {
  std::mt19937 random(53);
  for (int round = 0; round < 2000; ++round) {
    const std::size_t size = 1 + random() % 40;
    const bool circular = round % 2 == 0;
    std::vector<std::size_t> cuts;
    // A linear sequence is cut after bases 1..size-1, a circle after 1..size.
    const std::size_t highest = circular ? size : size - 1;
    for (std::size_t after = 1; after <= highest; ++after) {
      if (random() % 4 == 0) cuts.push_back(after);
    }
    FragmentCount count(size, circular);
    for (const std::size_t after : cuts) {
      count.Cut(after);
      if (random() % 3 == 0) count.Cut(after);
    }
    const std::vector<Fragment> pieces = FragmentsOf(cuts, size, circular);
    std::size_t shortest = SIZE_MAX, longest = 0;
    for (const Fragment& piece : pieces) {
      shortest = std::min(shortest, piece.length);
      longest = std::max(longest, piece.length);
    }
    const FragmentCount::Counts counts = count.Finish();
    ASSERT_EQ(counts.fragments, pieces.size()) << size << " circular " << circular;
    ASSERT_EQ(counts.shortest, shortest) << size << " circular " << circular;
    ASSERT_EQ(counts.longest, longest) << size << " circular " << circular;
  }
}

}  // namespace
}  // namespace enzsplit::enzcat
