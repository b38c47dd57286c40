// enzcat map's queries of the enzymes shown: --cutting A-B (a break at least once within the
// region, read as --within's, round the origin of a circle too) and --ends (the ends an
// enzyme's cut pairs leave), in the text report, the TSV and the SVG, and their refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/enzcat/map_fixture.h"

namespace enzsplit::enzcat {
namespace {

// Breaks (top, bottom) in 60 bases: EcoRI (10, 14) 5'; Mixed, cutting on both sides of its
// site at 19-24, (10, 5) 3' and (31, 36) 5'; PstI (34, 30) 3'; EcoRV (GAT/ATC, its site across
// the origin) (60, 60) blunt. Bare (GATTACA at 45-51) has no known cut; NotI no site.
class Queries : public Map {
 protected:
  void SetUp() override {
    std::string bases(60, 'T');
    bases.replace(0, 3, "ATC");
    bases.replace(9, 6, "GAATTC");
    bases.replace(18, 6, "ACGGTA");
    bases.replace(29, 6, "CTGCAG");
    bases.replace(44, 7, "GATTACA");
    bases.replace(57, 3, "GAT");
    files_.SetFile(
        "lab.txt",
        Withrefm(RebaseEnzyme("EcoRI", "G^AATTC") + RebaseEnzyme("Mixed", "(8/13)ACGGTA(7/12)") +
                 RebaseEnzyme("PstI", "CTGCA^G") + RebaseEnzyme("EcoRV", "GAT^ATC") +
                 RebaseEnzyme("Bare", "GATTACA") + RebaseEnzyme("NotI", "GC^GGCCGC")));
    files_.SetFile("s.fa", ">s\n" + bases + "\n");
  }
  // The enzymes the text report lists, in its order, each followed by a blank.
  std::string Listed() const {
    const std::string out = Out();
    std::string listed;
    for (std::size_t at = out.find('\n') + 1;
         at < out.size() && out.compare(at, 9, "Cut once ") != 0; at = out.find('\n', at) + 1) {
      if (out[at] != ' ') listed += out.substr(at, out.find(' ', at) - at) + " ";
    }
    return listed;
  }
};

struct QueryCase {
  const char* name;
  std::vector<std::string> options;
  std::string enzymes;      // those listed, in the file's order
  bool bareListed = false;  // among the sites whose cut is not known
  int status = 0;
  std::string told = "";  // on standard error
};

class ShownEnzymes : public Queries, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(ShownEnzymes, AreThoseTheQueryKeeps) {
  const QueryCase& c = GetParam();
  std::vector<std::string> arguments = c.options;
  arguments.insert(arguments.end(), {"lab.txt", "s.fa"});
  EXPECT_EQ(Run(arguments), c.status) << Err();
  EXPECT_EQ(Err(), c.told);
  EXPECT_EQ(Listed(), c.enzymes) << Out();
  EXPECT_EQ(Out().find("Sites, cut not known (1): Bare at 45") != std::string::npos, c.bareListed)
      << Out();
}

INSTANTIATE_TEST_SUITE_P(
    Cutting, ShownEnzymes,
    ::testing::Values(
        // One of Mixed's two breaks, and EcoRV's before base 1; EcoRI's bottom cut lies past.
        QueryCase{"OneOfTwoBreaks", {"--cutting", "1-12", "--circular"}, "Mixed EcoRV "},
        // PstI's bottom cut after 30 lies just before base 31, not before 32.
        QueryCase{"ToACutBeforeTheRegion", {"--cutting", "31-40", "--circular"}, "Mixed PstI "},
        QueryCase{"ACutBeforeTheRegion", {"--cutting", "32-40", "--circular"}, "Mixed "},
        QueryCase{"RoundTheOrigin", {"--cutting", "55-14", "--circular"}, "EcoRI Mixed EcoRV "},
        QueryCase{"ToTheLastBase", {"--cutting", "50-60", "--circular"}, "EcoRV "},
        QueryCase{"ToTheBaseBeforeTheLast", {"--cutting", "40-59", "--circular"}, "", true},
        // Linear, EcoRV's site is not there.
        QueryCase{"Linear", {"--cutting", "1-20", "--linear"}, "EcoRI Mixed "},
        // A site whose cut is not known is listed when it lies whole in the region.
        QueryCase{"ASiteWhoseCutIsNotKnown", {"--cutting", "40-52", "--circular"}, "", true},
        QueryCase{"ASiteRunningOutOfTheRegion", {"--cutting", "40-50", "--circular"}, ""},
        // With --within, both: every cut within 1-40 (EcoRV's before base 1), one within 30-40.
        QueryCase{
            "WithWithin", {"--within", "1-40", "--cutting", "30-40", "--circular"}, "Mixed PstI "},
        QueryCase{"RoundTheOriginOfALinearOne",
                  {"--cutting", "55-5", "--linear"},
                  "",
                  false,
                  2,
                  "enzcat: s.fa: s: --cutting 55-5 wraps round the origin, and the sequence is "
                  "linear\n"},
        QueryCase{"PastTheEnd",
                  {"--cutting", "10-70", "--circular"},
                  "",
                  false,
                  2,
                  "enzcat: s.fa: s: --cutting 10-70 lies past its 60 bases\n"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Ends, ShownEnzymes,
    ::testing::Values(
        QueryCase{"Blunt", {"--ends", "blunt", "--circular"}, "EcoRV "},
        // Mixed leaves both kinds of overhang: kept for either.
        QueryCase{"FivePrime", {"--ends", "5'", "--circular"}, "EcoRI Mixed "},
        QueryCase{"ThreePrime", {"--ends", "3'", "--circular"}, "Mixed PstI "},
        QueryCase{"Sticky", {"--ends", "sticky", "--circular"}, "EcoRI Mixed PstI "},
        // An enzyme that does not cut leaves its ends nowhere, yet --cuts 0 asks for it.
        QueryCase{"NoCut", {"--ends", "5'", "--cuts", "0", "--circular"}, "NotI "},
        QueryCase{"WithCutting", {"--ends", "3'", "--cutting", "32-40", "--circular"}, "Mixed "},
        // Every end kind, and still no site whose cut is not known.
        QueryCase{"NotAskedForNone", {"--circular"}, "EcoRI Mixed PstI EcoRV ", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The TSV and the SVG show the enzymes the text report shows.
TEST_F(Queries, HoldForTheTsvAndTheSvg) {
  EXPECT_EQ(Run({"--format", "tsv", "--ends", "3'", "--cutting", "32-40", "--circular", "lab.txt",
                 "s.fa"}),
            0)
      << Err();
  std::string enzymes;
  const std::string tsv = Out();
  for (std::size_t at = tsv.find("\ns\t"); at != std::string::npos;
       at = tsv.find("\ns\t", at + 1)) {
    enzymes += tsv.substr(at + 3, tsv.find('\t', at + 3) - at - 3) + " ";
  }
  EXPECT_EQ(enzymes, "Mixed Mixed ") << tsv;
  EXPECT_EQ(Run({"--format", "svg", "--ends", "blunt", "--circular", "lab.txt", "s.fa"}), 0)
      << Err();
  const std::string svg = Out();
  EXPECT_NE(svg.find("EcoRV"), std::string::npos) << svg;
  for (const char* left : {"EcoRI", "Mixed", "PstI"}) {
    EXPECT_EQ(svg.find(left), std::string::npos) << left << "\n" << svg;
  }
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> options;
  const char* error;
};

class WrongQuery : public Queries, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(WrongQuery, IsOneLineAndAPointerToTheHelp) {
  std::vector<std::string> arguments = GetParam().options;
  arguments.insert(arguments.end(), {"lab.txt", "s.fa"});
  EXPECT_EQ(Run(arguments), 2);
  EXPECT_EQ(Err(), std::string("enzcat map: ") + GetParam().error + "\nTry 'enzcat map --help'.\n");
  EXPECT_EQ(Out(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrongQuery,
    ::testing::Values(
        RefusalCase{"CuttingOneNumber",
                    {"--cutting", "12"},
                    "--cutting takes two base numbers A-B from 1, not '12'"},
        RefusalCase{"CuttingFromZero",
                    {"--cutting", "0-12"},
                    "--cutting takes two base numbers A-B from 1, not '0-12'"},
        RefusalCase{
            "CuttingTwice", {"--cutting", "1-2", "--cutting", "3-4"}, "--cutting given twice"},
        RefusalCase{
            "EndsOfNoKind", {"--ends", "five"}, "--ends takes blunt, 5', 3' or sticky, not 'five'"},
        RefusalCase{"EndsTwice", {"--ends", "blunt", "--ends", "sticky"}, "--ends given twice"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enzsplit::enzcat
