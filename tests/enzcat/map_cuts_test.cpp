// map --cuts ends a record's search once every enzyme has more hits than its count keeps, and
// then only counts the letters that are no base: the report is what a search to the end gives.
// Each record's enzymes pass their count early (60 sites of each), the ambiguous letters come
// after that (capitals, small letters, IUPAC's codes), and a circle's site across the origin is
// the last hit: of an enzyme past its count, or of one that is not (which keeps the search on).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/enzcat/map_fixture.h"

namespace enzsplit::enzcat {
namespace {

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int k = 0; k < times; ++k) text += piece;
  return text;
}

const std::string kEcoRI = Repeated("GAATTCAAAA", 60);
const std::string kBamHI = Repeated("GGATCCTTTT", 60);
// Two records: one that passes every count early, with ambiguous letters and sites after, and a
// short one that cuts once with each.
const std::string kTwoRecords = ">r1\n" + kEcoRI + kBamHI +
                                "AACGTNNNNRYKMacgtnnrySWHBDVGAATTCTTTTggatccNN\n" +
                                ">r2\nTTTGAATTCTTTTGGATCCTTTN\n";
constexpr const char* kFirstPastEveryCount =
    "r1: 1245 bp, linear, 20 ambiguous bases\n"
    "Cut once (0): none\nNo site (0): none\nCompatible ends (0): none\n\n";

struct CutsCase {
  const char* name;
  std::vector<std::string> options;
  std::string sequences;
  std::string report;
};

class CutsStop : public Map, public ::testing::WithParamInterface<CutsCase> {};

TEST_P(CutsStop, ReportsWhatASearchToTheEndGives) {
  const CutsCase& c = GetParam();
  files_.SetFile("two.enz", Line("EcoRI", "G/AATTC") + Line("BamHI", "G/GATCC"));
  files_.SetFile("s.fa", c.sequences);
  std::vector<std::string> arguments = c.options;
  arguments.insert(arguments.end(), {"two.enz", "s.fa"});
  EXPECT_EQ(Run(arguments), 0) << Err();
  EXPECT_EQ(Out(), c.report);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CutsStop,
    ::testing::Values(
        CutsCase{
            "Once",
            {"--cuts", "1"},
            kTwoRecords,
            std::string(kFirstPastEveryCount) +
                "r2: 23 bp, linear, 1 ambiguous base\n"
                "EcoRI                    G/AATTC 5'AATT     1  4\n"
                "BamHI                    G/GATCC 5'GATC     1  14\n"
                "Cut once (2): EcoRI, BamHI\nNo site (0): none\nCompatible ends (0): none\n\n"},
        CutsCase{
            "None",
            {"--cuts", "0"},
            kTwoRecords,
            std::string(kFirstPastEveryCount) +
                "r2: 23 bp, linear, 1 ambiguous base\n"
                "Cut once (2): EcoRI, BamHI\nNo site (0): none\nCompatible ends (0): none\n\n"},
        CutsCase{
            "TwoToThree",
            {"--cuts", "2-3"},
            kTwoRecords,
            std::string(kFirstPastEveryCount) +
                "r2: 23 bp, linear, 1 ambiguous base\n"
                "Cut once (2): EcoRI, BamHI\nNo site (0): none\nCompatible ends (0): none\n\n"},
        CutsCase{"AsTsv",
                 {"--cuts", "1", "--format", "tsv"},
                 kTwoRecords,
                 std::string(kHeader) + "r2\tEcoRI\t4\t+\t4\t8\t5'AATT\n" +
                     "r2\tBamHI\t14\t+\t14\t18\t5'GATC\n"},
        // EcoRI's site across the origin, after both enzymes passed the count.
        CutsCase{"AcrossTheOriginPastTheCount",
                 {"--cuts", "1", "--circular"},
                 ">c1\nAATTCAAAA" + kEcoRI + kBamHI + "RRNNTTTG\n",
                 "c1: 1217 bp, circular, 4 ambiguous bases\n"
                 "Cut once (0): none\nNo site (0): none\nCompatible ends (0): none\n\n"},
        // EcoRI passes its count (32 hits kept) only at its site across the origin.
        CutsCase{"PastTheCountAcrossTheOrigin",
                 {"--cuts", "1", "--circular"},
                 ">c3\nAATTCAAAA" + Repeated("GAATTCAAAA", 32) + kBamHI + "RRNNTTTG\n",
                 "c3: 937 bp, circular, 4 ambiguous bases\n"
                 "Cut once (0): none\nNo site (0): none\nCompatible ends (0): none\n\n"},
        // BamHI cuts once, across the origin, the last hit: EcoRI alone is past its count.
        CutsCase{"OnceAcrossTheOrigin",
                 {"--cuts", "1", "--circular"},
                 ">c2\nGATCCAAAA" + kEcoRI + "NNTTTTG\n",
                 "c2: 616 bp, circular, 2 ambiguous bases\n"
                 "BamHI                    G/GATCC 5'GATC     1  616\n"
                 "Cut once (1): BamHI\nNo site (0): none\nCompatible ends (0): none\n\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enzsplit::enzcat
