// enzcat map's fragment outputs, written as each record's cuts are worked out: the BED of a
// digest's fragments, Juicer's restriction-site file, the fragments a size window and the enzymes
// of their ends keep, and the same lines whatever number of hits is held at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "enzcat/commands/map_command.h"
#include "tests/enzcat/map_fixture.h"
#include "tests/support/random_bases.h"

namespace enzsplit::enzcat {
namespace {

// Enzymes (catalogue lines, or a withrefm file's records when `rebase`), a FASTA file, the
// options, and the output expected.
struct FormatCase {
  const char* name;
  std::string enzymes;
  bool rebase;
  std::string fasta;
  std::vector<std::string> options;
  std::string expected;
};

// Runs map as its command line asks, holding at most `held` hits at once.
class HoldingMap : public Map {
 protected:
  int RunHolding(const std::vector<std::string>& arguments, std::size_t held) {
    const CommandIo io = Io();
    MapOptions options;
    if (const std::optional<int> end = ReadMapCommandLine(io, arguments, options)) return *end;
    options.hitsHeld = held;
    return RunMap(io, options);
  }
};

class FragmentFormats : public Map, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FragmentFormats, WriteEachFragmentOrSiteWhereItLies) {
  const FormatCase& c = GetParam();
  files_.SetFile("lab.enz", c.rebase ? Withrefm(c.enzymes) : c.enzymes);
  files_.SetFile("s.fa", c.fasta);
  std::vector<std::string> arguments = c.options;
  arguments.insert(arguments.end(), {"lab.enz", "s.fa"});
  EXPECT_EQ(Run(arguments), 0) << Err();
  EXPECT_EQ(Out(), c.expected);
}

const std::string kEcoRI = Line("EcoRI", "G/AATTC");
const std::string kEcoRIBamHI = Line("EcoRI", "G/AATTC") + Line("BamHI", "G/GATCC");
std::vector<std::string> Bed(const std::string& digest, const std::string& topology = "--linear") {
  return {"--format", "bed", topology, "--digest", digest};
}

std::vector<std::string> Juicer(const std::string& digest) {
  return {"--format", "juicer", "--linear", "--digest", digest};
}

// Each BED line: chrom, 0-based start, end at the next top-strand cut, name, 0, +.
INSTANTIATE_TEST_SUITE_P(
    Bed, FragmentFormats,
    ::testing::Values(
        FormatCase{"PalindromeFromZeroToTheLength", kEcoRI, false, ">s\nAAGAATTCAAAA\n",
                   Bed("EcoRI"), "s\t0\t3\tEcoRI_s_1\t0\t+\ns\t3\t12\tEcoRI_s_2\t0\t+\n"},
        FormatCase{"TopStrand", Line("Enz", "GA/CGC"), false, ">s\nAAGACGCAA\n", Bed("Enz"),
                   "s\t0\t4\tEnz_s_1\t0\t+\ns\t4\t9\tEnz_s_2\t0\t+\n"},
        // GCGTC on the top strand is GACGC on the bottom: its top-strand cut lies after base 4.
        FormatCase{"BottomStrand", Line("Enz", "GA/CGC"), false, ">s\nAAGCGTCAA\n", Bed("Enz"),
                   "s\t0\t4\tEnz_s_1\t0\t+\ns\t4\t9\tEnz_s_2\t0\t+\n"},
        FormatCase{"CutOutsideTheSite", RebaseEnzyme("BsaI", "GGTCTC(1/5)"), true,
                   ">s\nAAGGTCTCAAAAAA\n", Bed("BsaI"),
                   "s\t0\t9\tBsaI_s_1\t0\t+\ns\t9\t14\tBsaI_s_2\t0\t+\n"},
        // GAGACC at bases 9-14 is BsaI's site on the bottom strand: the top strand is cut five
        // bases before it, after base 3.
        FormatCase{"CutOutsideTheSiteOnTheBottomStrand", RebaseEnzyme("BsaI", "GGTCTC(1/5)"), true,
                   ">s\nAAAAAAAAGAGACCAA\n", Bed("BsaI"),
                   "s\t0\t3\tBsaI_s_1\t0\t+\ns\t3\t16\tBsaI_s_2\t0\t+\n"},
        // Cut on both sides of its site (bases 7-10): after base 2 and after base 12.
        FormatCase{"TwoCutsOfOneSite", RebaseEnzyme("Two", "(4/2)GACT(2/4)"), true,
                   ">s\nAAAAAAGACTAAAAAAAA\n", Bed("Two"),
                   "s\t0\t2\tTwo_s_1\t0\t+\ns\t2\t12\tTwo_s_2\t0\t+\ns\t12\t18\tTwo_s_3\t0\t+\n"},
        // The fragment across the origin, from the last cut round to the first, is fragment 1
        // in two lines: the first and the last.
        FormatCase{"CircularAcrossTheOrigin", kEcoRIBamHI, false, ">s\nAAGAATTCAAAAGGATCCAAAA\n",
                   Bed("EcoRI,BamHI", "--circular"),
                   "s\t0\t3\tEcoRI+BamHI_s_1\t0\t+\ns\t3\t13\tEcoRI+BamHI_s_2\t0\t+\n"
                   "s\t13\t22\tEcoRI+BamHI_s_1\t0\t+\n"},
        FormatCase{"SiteAcrossTheOrigin", kEcoRI, false, ">s\nTTCTTTTGAA\n",
                   Bed("EcoRI", "--circular"),
                   "s\t0\t8\tEcoRI_s_1\t0\t+\ns\t8\t10\tEcoRI_s_1\t0\t+\n"},
        // Cut between the last base and the first: one fragment, from 0 to the length.
        FormatCase{"CutAtTheOrigin", kEcoRI, false, ">s\nAATTCTTTTG\n", Bed("EcoRI", "--circular"),
                   "s\t0\t10\tEcoRI_s_1\t0\t+\n"},
        FormatCase{"NoCut", kEcoRI, false, ">s\nAAAA\n", Bed("EcoRI"),
                   "s\t0\t4\tEcoRI_s_1\t0\t+\n"},
        // The chrom is the header's first word, as HiC-Pro and cooler read it.
        FormatCase{"RecordsAndANameWithBlanks", kEcoRI, false,
                   ">chr1 Homo sapiens chromosome 1\nAAGAATTCAA\n>chr2\nGAATTCAAGAATTC\n",
                   Bed("EcoRI"),
                   "chr1\t0\t3\tEcoRI_chr1_1\t0\t+\nchr1\t3\t10\tEcoRI_chr1_2\t0\t+\n"
                   "chr2\t0\t1\tEcoRI_chr2_1\t0\t+\nchr2\t1\t9\tEcoRI_chr2_2\t0\t+\n"
                   "chr2\t9\t14\tEcoRI_chr2_3\t0\t+\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each Juicer line: the record's name, each site's first base (1-based), the record's length.
INSTANTIATE_TEST_SUITE_P(
    Juicer, FragmentFormats,
    ::testing::Values(
        // HindIII cuts after base 11, DpnII after base 10: both sites start at 11.
        FormatCase{"HindIIIAtItsFirstBase", Line("HindIII", "A/AGCTT"), false,
                   ">s\nAAAAAAAAAAAAGCTTAA\n", Juicer("HindIII"), "s 11 18\n"},
        FormatCase{"DpnIIAtItsFirstBase", Line("DpnII", "/GATC"), false, ">s\nAAAAAAAAAAGATCAA\n",
                   Juicer("DpnII"), "s 11 16\n"},
        FormatCase{"TwoEnzymes", Line("DpnII", "/GATC") + Line("HinfI", "G/ANTC"), false,
                   ">s\nGATCAAGACTCAAGAATC\n", Juicer("DpnII,HinfI"), "s 1 7 14 18\n"},
        FormatCase{"BottomStrand", Line("Enz", "GA/CGC"), false, ">s\nAAGCGTCAA\n", Juicer("Enz"),
                   "s 3 9\n"},
        // A site whose cut falls before the sequence is a site still.
        FormatCase{"SiteWithoutACut", Line("DpnII", "/GATC"), false, ">s\nGATCAAAA\n",
                   Juicer("DpnII"), "s 1 8\n"},
        FormatCase{"RecordsAndANameWithBlanks", Line("DpnII", "/GATC"), false,
                   ">chr1 Homo sapiens chromosome 1\nAAGATCAA\n>chr2\nAAAA\n", Juicer("DpnII"),
                   "chr1 3 8\nchr2 4\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// EcoRI cuts after bases 2 and 36, BamHI after 13 and 22, in 43 bases.
const std::string kWindowed = ">s\nAGAATTCAAAAAGGATCCAAAGGATCCAAAAAAAAGAATTCAA\n";
const std::string kTsvHeader = "sequence\tdigest\tstart\tend\tlength\tleft\tright\n";

std::vector<std::string> Tsv(std::vector<std::string> options) {
  options.insert(options.begin(), {"--format", "tsv", "--linear", "--digest", "EcoRI,BamHI"});
  return options;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FragmentFormats,
    ::testing::Values(FormatCase{"Length", kEcoRIBamHI, false, kWindowed, Tsv({"--length", "7-11"}),
                                 kTsvHeader + "s\tEcoRI+BamHI\t3\t13\t11\tEcoRI\tBamHI\n"
                                              "s\tEcoRI+BamHI\t14\t22\t9\tBamHI\tBamHI\n"
                                              "s\tEcoRI+BamHI\t37\t43\t7\tEcoRI\t-\n"},
                      // Numbered as the whole digest numbers them.
                      FormatCase{
                          "LengthInBed",
                          kEcoRIBamHI,
                          false,
                          kWindowed,
                          {"--format", "bed", "--length", "7-11", "--digest", "EcoRI,BamHI"},
                          "s\t2\t13\tEcoRI+BamHI_s_2\t0\t+\ns\t13\t22\tEcoRI+BamHI_s_3\t0\t+\n"
                          "s\t36\t43\tEcoRI+BamHI_s_5\t0\t+\n"},
                      // Either way round; an end of a linear sequence is cut by neither.
                      FormatCase{"FlankedByTwo", kEcoRIBamHI, false, kWindowed,
                                 Tsv({"--flanked-by", "BamHI,EcoRI"}),
                                 kTsvHeader + "s\tEcoRI+BamHI\t3\t13\t11\tEcoRI\tBamHI\n"
                                              "s\tEcoRI+BamHI\t23\t36\t14\tBamHI\tEcoRI\n"},
                      FormatCase{"FlankedByOne", kEcoRIBamHI, false, kWindowed,
                                 Tsv({"--flanked-by", "bamhi,BamH1"}),
                                 kTsvHeader + "s\tEcoRI+BamHI\t14\t22\t9\tBamHI\tBamHI\n"},
                      FormatCase{"FlankedAndLength", kEcoRIBamHI, false, kWindowed,
                                 Tsv({"--flanked-by", "EcoRI,BamHI", "--length", "12-20"}),
                                 kTsvHeader + "s\tEcoRI+BamHI\t23\t36\t14\tBamHI\tEcoRI\n"},
                      // NotI's site holds EagI's and both cut after its second base: that end is
                      // cut by both, and counts as either's.
                      FormatCase{"AnEndCutByBoth",
                                 Line("NotI", "GC/GGCCGC") + Line("EagI", "C/GGCCG"),
                                 false,
                                 ">s\nAAGCGGCCGCAACGGCCGAA\n",
                                 {"--format", "tsv", "--linear", "--digest", "NotI,EagI",
                                  "--flanked-by", "EagI,EagI"},
                                 kTsvHeader + "s\tNotI+EagI\t5\t13\t9\tEagI+NotI\tEagI\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A --flanked-by name not among the digest's enzymes is refused with the closest of them.
TEST_F(Map, FlankedByNamesTwoEnzymesOfTheDigest) {
  files_.SetFile("lab.enz", kEcoRIBamHI + Line("HindIII", "A/AGCTT"));
  files_.SetFile("s.fa", kWindowed);
  EXPECT_EQ(Run({"--format", "tsv", "--digest", "EcoRI,BamHI", "--flanked-by", "HindIII,BamHl",
                 "lab.enz", "s.fa"}),
            2);
  EXPECT_EQ(Err(),
            "enzcat: --flanked-by: HindIII is not an enzyme of --digest EcoRI,BamHI\n"
            "enzcat: --flanked-by: BamHl is not an enzyme of --digest EcoRI,BamHI; did you mean "
            "BamHI?\n");
  EXPECT_EQ(Out(), "");
}

// A record with more hits than map holds at once is searched again a group of enzymes at a time:
// the fragments are those of one search. Isoschizomers apart and side by side, an enzyme of the
// same site and other cuts, a site on both strands, sites full of N's; every output, filtered
// and not, circular and linear.
TEST_F(HoldingMap, FragmentsPastTheHitsHeldAreThoseOfOneSearch) {
  files_.SetFile("lab.enz", Line("AluI", "AG/CT") + Line("MnlI", "CCTC/") +
                                Line("HaeIII", "GG/CC") + Line("CviKI", "AG/CT") +
                                Line("PhoI", "GG/CC") + Line("BglI", "GCCNNNN/NGGC") +
                                Line("Sau3AI", "/GATC") + Line("MboI", "/GATC") +
                                Line("DpnII", "GATC/") + Line("Rare", "GAATTC/"));
  const std::string bases = RandomBases(20000, 12345);
  files_.SetFile("s.fa", ">long\n" + bases + "\n>short\nAGCTGGCCGATC\n>none\nAAAA\n");
  const std::vector<std::vector<std::string>> runs = {
      {"--fragments", "--format", "tsv"},
      {"--fragments", "--format", "tsv", "--circular", "--cuts", "0-150"},
      {"--fragments", "--format", "tsv", "--ends", "5'"},
      {"--fragments", "--digest", "MboI,HaeIII,MnlI", "--format", "tsv", "--length", "10-40"},
      {"--digest", "DpnII,MboI", "--digest", "BglI,Rare", "--format", "tsv", "--circular"},
      {"--digest", "AluI,MnlI", "--format", "bed", "--circular"},
      {"--digest", "Sau3AI,BglI,MnlI", "--format", "juicer"}};
  for (const std::vector<std::string>& run : runs) {
    std::vector<std::string> arguments = run;
    arguments.insert(arguments.end(), {"lab.enz", "s.fa"});
    ASSERT_EQ(Run(arguments), 0) << Err();
    const std::string whole = Out();
    ASSERT_GT(whole.size(), 1000u) << arguments[0] << arguments[1];
    for (const std::size_t held : {std::size_t{1}, std::size_t{40}, std::size_t{700}}) {
      EXPECT_EQ(RunHolding(arguments, held), 0) << Err();
      EXPECT_EQ(Out(), whole) << held << " hits held: " << arguments[0] << arguments[1];
    }
  }
}

// The text report holds every break of a record: past the hits it holds, a record's report is
// left out and said so, the run's status 1; the records within it are reported.
TEST_F(HoldingMap, TextReportPastTheHitsHeldIsLeftOutAndSaid) {
  files_.SetFile("lab.enz", Line("AluI", "AG/CT") + Line("MboI", "/GATC"));
  files_.SetFile("s.fa", ">many\n" + std::string(40, 'A') + std::string(30 * 4, 'C') +
                             "AGCTAGCTGATCGATCAGCTAGCTGATCGATC\n>few\nAAAGCTAAA\n");
  EXPECT_EQ(RunHolding({"lab.enz", "s.fa"}, 6), 1);
  EXPECT_EQ(Err(),
            "enzcat: s.fa: many: 8 sites, past the 6 the text report holds: its report left out "
            "(--format tsv writes every break, --cuts and fewer enzymes shorten the report)\n");
  EXPECT_EQ(Out().find("many"), std::string::npos) << Out();
  EXPECT_NE(Out().find("few"), std::string::npos) << Out();
  EXPECT_EQ(RunHolding({"lab.enz", "s.fa"}, 8), 0) << Err();
  EXPECT_NE(Out().find("many"), std::string::npos) << Out();
}

}  // namespace
}  // namespace enzsplit::enzcat
