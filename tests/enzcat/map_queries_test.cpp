// enzcat map's queries of the enzymes shown: --cutting A-B (a break at least once within the
// region, read as --within's, round the origin of a circle too) and --ends (the ends an
// enzyme's cut pairs leave), in the text report, the TSV and the SVG, and their refusals.
#include <gtest/gtest.h>

#include <algorithm>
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
  // With a region, the line says so: "Sites, cut not known, within 40-52 (1): Bare at 45".
  const std::size_t line = Out().find("\nSites, cut not known");
  EXPECT_EQ(line != std::string::npos &&
                Out().substr(line, Out().find('\n', line + 1) - line).ends_with("(1): Bare at 45"),
            c.bareListed)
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

// Queries' enzymes and two more: BsmBI, whose cut is not known (as import writes it), with no
// site; Far, Bare's site cut 30 bases past it on both strands: in the circle once, after base
// 21, in the linear sequence past its end.
class MoreQueries : public Queries {
 protected:
  void SetUp() override {
    Queries::SetUp();
    files_.SetFile(
        "lab.txt",
        Withrefm(RebaseEnzyme("EcoRI", "G^AATTC") + RebaseEnzyme("Mixed", "(8/13)ACGGTA(7/12)") +
                 RebaseEnzyme("PstI", "CTGCA^G") + RebaseEnzyme("EcoRV", "GAT^ATC") +
                 RebaseEnzyme("Bare", "GATTACA") + RebaseEnzyme("NotI", "GC^GGCCGC") +
                 RebaseEnzyme("BsmBI", "CGTCTC") + RebaseEnzyme("Far", "GATTACA(30/30)")));
  }
  // The summary lines: from "Cut once" to the suppliers.
  std::string Lines() const {
    const std::string out = Out();
    const std::size_t from = out.find("\nCut once");
    const std::size_t to = std::min(out.find("\nSuppliers:"), out.size() - 2);
    return from == std::string::npos ? out : out.substr(from + 1, to - from);
  }
};

class Summaries : public MoreQueries, public ::testing::WithParamInterface<QueryCase> {};

// With --within or --cutting the summary lines name the enzymes the region shows, and say so;
// the enzymes without a site, their cut known or not, are named for the whole sequence.
TEST_P(Summaries, FollowTheQuestion) {
  const QueryCase& c = GetParam();
  std::vector<std::string> arguments = c.options;
  arguments.insert(arguments.end(), {"lab.txt", "s.fa"});
  EXPECT_EQ(Run(arguments), 0) << Err();
  EXPECT_EQ(Listed(), c.enzymes) << Out();
  EXPECT_EQ(Lines(), c.told) << Out();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Summaries,
    ::testing::Values(
        QueryCase{"WholeCircle",
                  {"--circular"},
                  "EcoRI Mixed PstI EcoRV Far ",
                  false,
                  0,
                  "Cut once (4): EcoRI, PstI, EcoRV, Far\n"
                  "No site (2): NotI, BsmBI\n"
                  "Sites, cut not known (1): Bare at 45\n"
                  "Compatible ends (1):\n"
                  "  blunt: EcoRV, Far\n"},
        // EcoRI's cut and EcoRV's before base 1 lie within 55-14; Mixed cuts there and at 31.
        QueryCase{"WithinAcrossTheOrigin",
                  {"--within", "55-14", "--circular"},
                  "EcoRI EcoRV ",
                  false,
                  0,
                  "Cut once within 55-14 (2): EcoRI, EcoRV\n"
                  "No site in the whole sequence (2): NotI, BsmBI\n"
                  "Compatible ends within 55-14 (0): none\n"},
        QueryCase{"UniqueCuttersWithinAcrossTheOrigin",
                  {"--cuts", "1", "--within", "55-14", "--circular"},
                  "EcoRI EcoRV ",
                  false,
                  0,
                  "Cut once within 55-14 (2): EcoRI, EcoRV\n"
                  "No site in the whole sequence (2): NotI, BsmBI\n"
                  "Compatible ends within 55-14 (0): none\n"},
        // Round the origin: Mixed cuts twice, once here; EcoRI's cut, EcoRV's before base 1 and
        // Far's lie here.
        QueryCase{"CuttingAcrossTheOrigin",
                  {"--cutting", "55-25", "--circular"},
                  "EcoRI Mixed EcoRV Far ",
                  false,
                  0,
                  "Cut once within 55-25 (3): EcoRI, EcoRV, Far\n"
                  "No site in the whole sequence (2): NotI, BsmBI\n"
                  "Compatible ends within 55-25 (1):\n"
                  "  blunt: EcoRV, Far\n"},
        QueryCase{"WithinAndCutting",
                  {"--within", "1-40", "--cutting", "30-40", "--circular"},
                  "Mixed PstI ",
                  false,
                  0,
                  "Cut once within 1-40 and 30-40 (1): PstI\n"
                  "No site in the whole sequence (2): NotI, BsmBI\n"
                  "Compatible ends within 1-40 and 30-40 (0): none\n"},
        QueryCase{"SiteOfNoKnownCutWithin",
                  {"--within", "40-55", "--circular"},
                  "",
                  true,
                  0,
                  "Cut once within 40-55 (0): none\n"
                  "No site in the whole sequence (2): NotI, BsmBI\n"
                  "Sites, cut not known, within 40-55 (1): Bare at 45\n"
                  "Compatible ends within 40-55 (0): none\n"},
        // Linear, EcoRV's site is not there and Far's cut lies past the end.
        QueryCase{"Linear",
                  {"--linear"},
                  "EcoRI Mixed PstI Far ",
                  true,
                  0,
                  "Cut once (2): EcoRI, PstI\n"
                  "No site (3): EcoRV, NotI, BsmBI\n"
                  "Sites, no cut (1): Far\n"
                  "Sites, cut not known (1): Bare at 45\n"
                  "Compatible ends (0): none\n"},
        QueryCase{"LinearWithin",
                  {"--within", "1-20", "--linear"},
                  "EcoRI ",
                  false,
                  0,
                  "Cut once within 1-20 (1): EcoRI\n"
                  "No site in the whole sequence (3): EcoRV, NotI, BsmBI\n"
                  "Sites, no cut, in the whole sequence (1): Far\n"
                  "Compatible ends within 1-20 (0): none\n"}),
    [](const auto& info) { return std::string(info.param.name); });

class Orders : public MoreQueries, public ::testing::WithParamInterface<QueryCase> {};

// --order position: by the first cut (ties in the catalogue's order), read from a region's first
// base when it runs round the origin; the enzymes without a cut after. The summaries follow.
TEST_P(Orders, ListTheEnzymesAsAsked) {
  const QueryCase& c = GetParam();
  std::vector<std::string> arguments = c.options;
  arguments.insert(arguments.end(), {"lab.txt", "s.fa"});
  EXPECT_EQ(Run(arguments), 0) << Err();
  EXPECT_EQ(Listed(), c.enzymes) << Out();
  const std::string once = Lines().substr(0, Lines().find('\n') + 1);
  EXPECT_EQ(once, c.told) << Out();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Orders,
    ::testing::Values(
        // First cuts: EcoRI 10, Mixed 10 and 31, Far 21, PstI 34, EcoRV 60; NotI none.
        QueryCase{"Catalogue",
                  {"--cuts", "0-2", "--circular"},
                  "EcoRI Mixed PstI EcoRV NotI Far ",
                  false,
                  0,
                  "Cut once (4): EcoRI, PstI, EcoRV, Far\n"},
        QueryCase{"CatalogueAsked",
                  {"--order", "catalogue", "--cuts", "0-2", "--circular"},
                  "EcoRI Mixed PstI EcoRV NotI Far ",
                  false,
                  0,
                  "Cut once (4): EcoRI, PstI, EcoRV, Far\n"},
        QueryCase{"Position",
                  {"--order", "position", "--cuts", "0-2", "--circular"},
                  "EcoRI Mixed Far PstI EcoRV NotI ",
                  false,
                  0,
                  "Cut once (4): EcoRI, Far, PstI, EcoRV\n"},
        // Linear: EcoRV has no site, Far's site makes no cut: both among those without a cut.
        QueryCase{"PositionLinear",
                  {"--cuts", "0-2", "--linear", "--order", "position"},
                  "EcoRI Mixed PstI EcoRV NotI Far ",
                  false,
                  0,
                  "Cut once (2): EcoRI, PstI\n"},
        // Round the origin, from base 55: EcoRV's cut before base 1, then EcoRI's, then Far's.
        QueryCase{"PositionAcrossTheOrigin",
                  {"--within", "55-25", "--order", "position", "--circular"},
                  "EcoRV EcoRI Far ",
                  false,
                  0,
                  "Cut once within 55-25 (3): EcoRV, EcoRI, Far\n"},
        QueryCase{"PositionCuttingAcrossTheOrigin",
                  {"--cutting", "55-25", "--order", "position", "--circular"},
                  "EcoRV EcoRI Mixed Far ",
                  false,
                  0,
                  "Cut once within 55-25 (3): EcoRV, EcoRI, Far\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The picture's lines follow the listing's order.
TEST_F(MoreQueries, PictureInTheListingsOrder) {
  EXPECT_EQ(Run({"--order", "position", "--picture", "--circular", "lab.txt", "s.fa"}), 0) << Err();
  std::string drawn;
  const std::string out = Out();
  const std::size_t end = out.find("Suppliers:");
  for (std::size_t at = out.find("(circular)\n") + 11; at < end; at = out.find('\n', at) + 1) {
    drawn += out.substr(at, out.find(' ', at) - at) + " ";
  }
  EXPECT_EQ(drawn, "EcoRI Mixed Far PstI EcoRV ") << out;
}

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
        RefusalCase{"EndsTwice", {"--ends", "blunt", "--ends", "sticky"}, "--ends given twice"},
        RefusalCase{"OrderOfNoKind",
                    {"--order", "size"},
                    "--order takes position or catalogue, not 'size'"},
        RefusalCase{
            "OrderTwice", {"--order", "position", "--order", "catalogue"}, "--order given twice"},
        RefusalCase{"OrderOfTheTsv",
                    {"--order", "position", "--format", "tsv"},
                    "--order goes with the text output"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enzsplit::enzcat
