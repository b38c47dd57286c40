// enzcat map: where a catalogue's enzymes cut, hit by hit, as the TSV output gives it; the
// sequence layouts and compressions; the counts, lists and fragments a person reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "catalogue/catalogue_line.h"
#include "enzcat/enzcat_command.h"
#include "sitesearch/cuts.h"
#include "tests/support/command_fixture.h"

namespace enzsplit::enzcat {
namespace {

constexpr const char* kHeader = "sequence\tenzyme\tsite_start\tstrand\tcut\n";

// A catalogue line: the name in columns 1-24, the site from column 25.
std::string Line(std::string name, const std::string& site) {
  name.resize(24, ' ');
  return name + site + "\r\n";
}

class Map : public CommandTest {
 protected:
  int Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "map");
    return RunEnzcat(Io(), arguments);
  }
  void SetFixture(const std::string& name) {
    files_.SetFile(name, testing::ReadFile(std::string(ENZSPLIT_FIXTURES "/sequences/") + name));
  }
};

struct HitCase {
  const char* name;
  std::string site;      // the catalogue's site, as it writes it
  std::string sequence;  // a FASTA record's bases
  bool circular;
  std::string hits;  // the TSV lines after the header, sequence and enzyme left out
};

class Hits : public Map, public ::testing::WithParamInterface<HitCase> {};

TEST_P(Hits, AreFoundAndCutAsTheCatalogueSays) {
  const HitCase& c = GetParam();
  files_.SetFile("lab.enz", Line("Enz", c.site));
  files_.SetFile("s.fa", ">s\n" + c.sequence + "\n");
  EXPECT_EQ(Run({"--format", "tsv", c.circular ? "--circular" : "--linear", "lab.enz", "s.fa"}), 0)
      << Err();
  std::string expected = kHeader;
  std::size_t start = 0;
  while (start < c.hits.size()) {
    const std::size_t end = c.hits.find('\n', start);
    expected += "s\tEnz\t" + c.hits.substr(start, end - start + 1);
    start = end + 1;
  }
  EXPECT_EQ(Out(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Hits,
    ::testing::Values(
        // GACGC is read on the top strand; on the bottom strand as GCGTC, cut where its slash
        // falls on that strand.
        HitCase{"TopStrand", "GACGC/", "AAGACGCAA", false, "3\t+\t7\n"},
        HitCase{"BottomStrand", "GACGC/", "AAGCGTCAA", false, "3\t-\t2\n"},
        HitCase{"BottomStrandCutInside", "GA/CGC", "AAGCGTCAA", false, "3\t-\t5\n"},
        // A palindromic site is one hit, read on the top strand.
        HitCase{"Palindrome", "G/AATTC", "CCGAATTCGG", false, "3\t+\t3\n"},
        HitCase{"CutBeforeTheSite", "/CCPGG", "ACCAGGA", false, "2\t+\t1\n"},
        HitCase{"CutAfterTheSite", "CATG/", "ACATGA", false, "2\t+\t5\n"},
        // A cut at an end of a linear sequence cuts nothing.
        HitCase{"CutAtTheStart", "/CCPGG", "CCAGGTT", false, "1\t+\t-\n"},
        HitCase{"CutAtTheEnd", "CATG/", "AACATG", false, "3\t+\t-\n"},
        HitCase{"NoCutGiven", "GGATC", "AGGATCA", false, "2\t+\t-\n"},
        // Across the origin of a circular sequence, on either strand; not in a linear one.
        HitCase{"AcrossTheOrigin", "G/AATTC", "AATTCTTTTG", true, "10\t+\t10\n"},
        HitCase{"AcrossTheOriginLinear", "G/AATTC", "AATTCTTTTG", false, ""},
        HitCase{"BottomStrandAcrossTheOrigin", "GACGC/", "GTCAAAAAGC", true, "9\t-\t8\n"},
        HitCase{"CircularCutBetweenLastAndFirst", "CATG/", "AAAACATG", true, "5\t+\t8\n"},
        // This catalogue's codes in the site; any letter but A, C, G, T in the sequence
        // matches nothing, N included.
        HitCase{"AmbiguousSite", "G/GNCC", "AGGACCAGGTCC", false, "2\t+\t2\n8\t+\t8\n"},
        HitCase{"AmbiguousSequence", "G/GNCC", "AGGNCCAGGACC", false, "8\t+\t8\n"},
        HitCase{"JustAfterAnN", "G/AATTC", "NGAATTCA", false, "2\t+\t2\n"},
        HitCase{"PandQ", "G/GPQCC", "GGACCCGGGTCC", false, "1\t+\t1\n7\t+\t7\n"},
        HitCase{"LongSiteWithGaps", "GCCNNNN/NGGC", "TGCCAAAAAGGCT", false, "2\t+\t8\n"},
        // Its first eight bases alone are no site.
        HitCase{"LongSiteOnlyPartly", "GCCNNNN/NGGC", "TGCCAAAAAGGAT", false, ""},
        HitCase{"OverlappingHits", "G/CGC", "GCGCGC", false, "1\t+\t1\n3\t+\t3\n"},
        // A long site that ends at the last base of a linear sequence is there.
        HitCase{"LongSiteEndingAtTheLastBase", "GCCNNNN/NGGC", "TTGCCAAAAAGGC", false, "3\t+\t9\n"},
        // Hits on both strands at one start: the top strand's first.
        HitCase{"BothStrandsAtOneStart", "S/N", "ACCA", false,
                "1\t-\t1\n2\t+\t2\n2\t-\t2\n3\t+\t3\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A catalogue line as enzsplit keeps its site and as map reads it: a site map cannot read whole
// is left out, in check's words, rather than searched as a part of it.
struct CatalogueLineCase {
  const char* name;
  std::string site;          // columns 25 on
  std::string enzsplitSite;  // what enzsplit keeps: columns 25-49, the slash taken out
  std::string told;          // what map says of the line on standard error ("" for nothing)
  int status;
};

class CatalogueLines : public Map, public ::testing::WithParamInterface<CatalogueLineCase> {};

TEST_P(CatalogueLines, AreReadAsEnzsplitReadsThemOrLeftOut) {
  const CatalogueLineCase& c = GetParam();
  const std::string line = Line("Enz", c.site);
  EXPECT_EQ(SiteOfLine(line.substr(0, line.size() - 2)).view(), c.enzsplitSite);
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC") + line);
  files_.SetFile("s.fa", ">s\nGAATTC\n");
  EXPECT_EQ(Run({"--format", "tsv", "lab.enz", "s.fa"}), c.status);
  EXPECT_EQ(Err(), c.told.empty() ? "" : "lab.enz:2: Enz" + c.told + "\n");
}

const std::string kLongSite(25, 'G');

INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueLines,
    ::testing::Values(
        CatalogueLineCase{"Whole", "GGATCC", "GGATCC", "", 0},
        CatalogueLineCase{"BlanksAfterIt", "GGATCC    ", "GGATCC    ", "", 0},
        CatalogueLineCase{"BlankInside", "GGA TCC", "GGA TCC",
                          " left out: a blank inside the site: the text after it, up to column "
                          "49, counts as sequence",
                          1},
        CatalogueLineCase{"NoteAfterIt", "GGATCC   comment", "GGATCC   comment",
                          " left out: a blank inside the site: the text after it, up to column "
                          "49, counts as sequence",
                          1},
        CatalogueLineCase{"Tab", "GGA\tTCC", "GGA\tTCC",
                          " left out: a tab: columns count characters, so it does not move the "
                          "sequence to column 25; use blanks",
                          1},
        CatalogueLineCase{"SmallLetters", "g/gatcc", "ggatcc",
                          " left out: 6 small letter(s) in the site: they weigh nothing and are "
                          "never complemented; write them in capitals",
                          1},
        CatalogueLineCase{"TwentyFiveBases", kLongSite, kLongSite, "", 0},
        // With its slash, a site of 25 bases runs to column 50: enzsplit keeps 24 of them.
        CatalogueLineCase{"TwentyFiveBasesAndASlash", "G/" + kLongSite.substr(1),
                          kLongSite.substr(1),
                          " left out: the sequence runs past column 49: what follows does not "
                          "count",
                          1},
        // Typed in IUPAC (BstNI): told, and searched as this catalogue's code reads it.
        CatalogueLineCase{"LooksLikeIupac", "CC/WGG", "CCWGG",
                          ": read as IUPAC, CC/WGG is palindromic, in this code it is not (W means "
                          "other bases here); if it comes from IUPAC, write CC/RGG",
                          1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Map, LeavesOutANameThatCameBeforeAndRefusesACatalogueWithoutEnzymes) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC") + Line("EcoRI", "GATATC"));
  files_.SetFile("s.fa", ">s\nGAATTCGATATC\n");
  EXPECT_EQ(Run({"--digest", "EcoRI", "lab.enz", "s.fa"}), 1);
  EXPECT_EQ(Err(), "lab.enz:2: EcoRI left out: the name appears again (line 1 is used)\n");
  EXPECT_NE(Out().find("Digest with EcoRI: 2 fragments\n"), std::string::npos) << Out();
  files_.SetFile("empty.enz", "");
  EXPECT_EQ(Run({"--format", "tsv", "empty.enz", "s.fa"}), 2);
  EXPECT_EQ(Err(), "enzcat: empty.enz: no enzyme to map\n");
  EXPECT_EQ(Out(), "");
}

TEST_F(Map, ReadsEachLayoutCompressedOrNotWithItsNamesAndTopology) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC") + Line("BspX", "GACGC/"));
  const std::string tiny = "\tEcoRI\t30\t+\t30\n";
  struct LayoutCase {
    std::string file;
    std::string hits;
  } cases[] = {
      {"editor.gb", "pTiny" + tiny + "pTiny\tBspX\t11\t+\t15\n"},
      {"editor.gb.bz2", "pTiny" + tiny + "pTiny\tBspX\t11\t+\t15\n"},
      {"tiny.embl", "pTinyE" + tiny + "pTinyE\tBspX\t11\t+\t15\n"},
      {"two.fa", "one\tEcoRI\t3\t+\t3\ntwo\tEcoRI\t1\t+\t1\ntwo\tEcoRI\t9\t+\t9\n"},
      {"two.fa.gz", "one\tEcoRI\t3\t+\t3\ntwo\tEcoRI\t1\t+\t1\ntwo\tEcoRI\t9\t+\t9\n"},
      {"plain.txt", "plain.txt\tEcoRI\t3\t+\t3\nplain.txt\tEcoRI\t13\t+\t13\n"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.file);
    SetFixture(c.file);
    EXPECT_EQ(Run({"--format", "tsv", "lab.enz", c.file}), 0) << Err();
    EXPECT_EQ(Out(), kHeader + c.hits);
  }
  // CR LF line ends, as a file from Windows has them.
  std::string crlf = testing::ReadFile(ENZSPLIT_FIXTURES "/sequences/editor.gb");
  for (std::size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2)) {
    crlf.insert(at, "\r");
  }
  files_.SetFile("windows.gb", crlf);
  EXPECT_EQ(Run({"--format", "tsv", "lab.enz", "windows.gb"}), 0) << Err();
  EXPECT_EQ(Out(), kHeader + cases[0].hits);
  // --linear overrides the LOCUS line: the site across the origin is not there.
  EXPECT_EQ(Run({"--format", "tsv", "--linear", "lab.enz", "editor.gb"}), 0);
  EXPECT_EQ(Out(), std::string(kHeader) + "pTiny\tBspX\t11\t+\t15\n");
}

TEST_F(Map, OneHeaderForAllFilesAndLinesLeftOutGiveStatusOne) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC") + Line("Odd", "G^AATTC") + "Empty\r\n");
  SetFixture("two.fa");
  SetFixture("plain.txt");
  EXPECT_EQ(Run({"--format", "tsv", "--cuts", "2", "lab.enz", "two.fa", "plain.txt"}), 1);
  EXPECT_EQ(Out(), std::string(kHeader) + "two\tEcoRI\t1\t+\t1\ntwo\tEcoRI\t9\t+\t9\n" +
                       "plain.txt\tEcoRI\t3\t+\t3\nplain.txt\tEcoRI\t13\t+\t13\n");
  EXPECT_EQ(Err(),
            "lab.enz:2: Odd left out: REBASE's cut notation, which this format does not read: "
            "write G/AATTC\n"
            "lab.enz:3: Empty left out: no recognition sequence: the line ends before column 25\n");
}

TEST_F(Map, TellsEachEnzymeItsCutsAndTheEnzymesThatCutOnceOrNot) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC") + Line("BspX", "GACGC/") +
                                Line("NotI", "GC/GGCCGC") + Line("Bare", "GGATC"));
  SetFixture("editor.gb");
  files_.SetFile("more.fa", ">m\nGGATCAAGGATCAAGAATTCAA\n");
  EXPECT_EQ(Run({"--fragments", "lab.enz", "editor.gb", "more.fa"}), 0) << Err();
  EXPECT_EQ(Out(),
            "pTiny: 30 bp, circular, 0 ambiguous bases\n"
            "EcoRI                    G/AATTC       1  30\n"
            "                               fragments  30\n"
            "BspX                     GACGC/        1  15\n"
            "                               fragments  30\n"
            "Cut once (2): EcoRI, BspX\n"
            "No cut (2): NotI, Bare\n"
            "\n"
            "m: 22 bp, linear, 0 ambiguous bases\n"
            "EcoRI                    G/AATTC       1  15\n"
            "                               fragments  15 7\n"
            "Bare                     GGATC         2  sites 1 8\n"
            "                               fragments  22\n"
            "Cut once (1): EcoRI\n"
            "No cut (2): BspX, NotI\n"
            "\n");
  // --cuts 0: the enzymes that do not cut, each on a line of its own without positions.
  EXPECT_EQ(Run({"--cuts", "0", "lab.enz", "more.fa"}), 0) << Err();
  EXPECT_EQ(Out(),
            "m: 22 bp, linear, 0 ambiguous bases\n"
            "BspX                     GACGC/        0\n"
            "NotI                     GC/GGCCGC     0\n"
            "Cut once (1): EcoRI\n"
            "No cut (2): BspX, NotI\n"
            "\n");
}

TEST_F(Map, CountsPastTheFirstMegabaseOnceEnzymesThatCutOftenAreDropped) {
  // EcoRI cuts 20 times in the first megabase and is then no longer looked for; BamHI's one site
  // and HindIII's second lie past it and must still count.
  std::string bases(1100000, 'A');
  const auto plant = [&](std::size_t at, std::string_view site) {
    bases.replace(at, site.size(), site);
  };
  for (std::size_t k = 0; k < 20; ++k) plant(1000 + k * 1000, "GAATTC");
  plant(100, "AAGCTT");
  plant(1050000, "GGATCC");
  plant(1050100, "AAGCTT");
  files_.SetFile("lab.enz",
                 Line("EcoRI", "G/AATTC") + Line("HindIII", "A/AGCTT") + Line("BamHI", "G/GATCC"));
  files_.SetFile("long.fa", ">long\n" + bases + "\n");
  EXPECT_EQ(Run({"--cuts", "1", "--format", "tsv", "lab.enz", "long.fa"}), 0) << Err();
  EXPECT_EQ(Out(), std::string(kHeader) + "long\tBamHI\t1050001\t+\t1050001\n");
  EXPECT_EQ(Run({"--cuts", "2", "--format", "tsv", "lab.enz", "long.fa"}), 0) << Err();
  EXPECT_EQ(Out(), std::string(kHeader) + "long\tHindIII\t101\t+\t101\n" +
                       "long\tHindIII\t1050101\t+\t1050101\n");
}

TEST_F(Map, FindsASiteAtTheFirstBaseOfACircularSequenceOnce) {
  // The long site makes the search look past the origin far enough to meet EcoRI's site again.
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC") + Line("BglI", "GCCNNNN/NGGC"));
  files_.SetFile("s.fa", ">s\nGAATTCAAAAAAAAAAAA\n");
  EXPECT_EQ(Run({"--format", "tsv", "--circular", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_EQ(Out(), std::string(kHeader) + "s\tEcoRI\t1\t+\t1\n");
}

TEST_F(Map, CountsAnAmbiguousBaseOnceInACircularSequence) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  files_.SetFile("s.fa", ">s\nNAAAAGAATTC\n");
  EXPECT_EQ(Run({"--circular", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_TRUE(Out().starts_with("s: 11 bp, circular, 1 ambiguous base\n")) << Out();
}

TEST_F(Map, TsvShowsControlCharactersOfNamesVisibly) {
  files_.SetFile("lab.enz", Line("Eco\tR\x1bI", "G/AATTC"));
  files_.SetFile("s.fa", ">s\x1b[2J\nGAATTC\n");
  EXPECT_EQ(Run({"--format", "tsv", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_EQ(Out(), std::string(kHeader) + "s^[[2J\tEco^IR^[I\t1\t+\t1\n");
}

// Enzymes of one site (isoschizomers, neoschizomers) are searched once: each still has every
// site, cut where its own slash says; an enzyme of another site between them has its own.
TEST_F(Map, EnzymesOfOneSiteEachHaveItsSitesAndTheirOwnCuts) {
  files_.SetFile("lab.enz",
                 Line("EcoRI", "G/AATTC") + Line("BamHI", "G/GATCC") + Line("NeoX", "GAATT/C"));
  files_.SetFile("s.fa", ">s\nAGAATTCAGGATCCAGAATTC\n");
  EXPECT_EQ(Run({"--format", "tsv", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_EQ(Out(), std::string(kHeader) + "s\tEcoRI\t2\t+\t2\ns\tEcoRI\t16\t+\t16\n" +
                       "s\tBamHI\t9\t+\t9\n" + "s\tNeoX\t2\t+\t6\ns\tNeoX\t16\t+\t20\n");
}

TEST_F(Map, TwoHitsThatMakeOneCutAreOneCut) {
  // CAG on the top strand and on the bottom (CTG) both cut after base 4.
  files_.SetFile("lab.enz", Line("CagX", "CAG/"));
  files_.SetFile("s.fa", ">s\nACAGCTGA\n");
  EXPECT_EQ(Run({"--format", "tsv", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_EQ(Out(), std::string(kHeader) + "s\tCagX\t2\t+\t4\ns\tCagX\t5\t-\t4\n");
  EXPECT_EQ(Run({"--cuts", "1", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_NE(Out().find("\nCagX                     CAG/     1  4\n"), std::string::npos) << Out();
}

TEST_F(Map, DigestsWithTheNamedEnzymesAndRefusesANameNotInTheCatalogue) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC") + Line("BamHI", "G/GATCC"));
  files_.SetFile("s.fa", ">s\nAAGAATTCAAAAGGATCCAAAA\n");
  EXPECT_EQ(Run({"--digest", "EcoRI,BamHI", "lab.enz", "s.fa"}), 0) << Err();
  const std::string out = Out();
  EXPECT_NE(out.find("Digest with EcoRI, BamHI: 3 fragments\n"
                     "        10 bp  bases 4-13, EcoRI to BamHI\n"
                     "         9 bp  bases 14-22, BamHI to end\n"
                     "         3 bp  bases 1-3, start to EcoRI\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(Run({"--digest", "EcoRI,BamH1", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_EQ(Run({"--digest", "EcoRI,BanHI", "lab.enz", "s.fa"}), 2);
  EXPECT_EQ(Err(), "enzcat: --digest: BanHI is not in lab.enz; did you mean BamHI?\n");
  EXPECT_EQ(Out(), "");
}

TEST_F(Map, DrawsAPictureWithinEightyColumns) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  files_.SetFile("s.fa", ">s\nGAATTC" + std::string(88, 'A') + "GAATTC\n");
  EXPECT_EQ(Run({"--picture", "lab.enz", "s.fa"}), 0) << Err();
  const std::string out = Out();
  // Base 1 at the first of the 66 columns, base 95 of 100 at column 94 * 65 / 99 = 61.
  EXPECT_NE(out.find("\nEcoRI         |" + std::string(60, ' ') + "|\n"), std::string::npos) << out;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    EXPECT_LE(end - start, 80u) << out.substr(start, end - start);
    start = end + 1;
  }
}

TEST_F(Map, RefusesWhatItCannotReadAndWritesNoHeaderBeforeASequenceIsRead) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  files_.SetFile("picture.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
  files_.SetFile("empty.fa", "");
  files_.SetFile("no-origin.gb", "LOCUS       x 10 bp DNA linear\nFEATURES\n");
  struct Refusal {
    const char* file;
    const char* message;
  } refusals[] = {
      {"picture.png", "enzcat: picture.png: binary data (a NUL byte): not a sequence file\n"},
      {"empty.fa", "enzcat: empty.fa: no sequence: the file is empty\n"},
      {"no-origin.gb", "enzcat: no-origin.gb: the record x (line 1) ends without '//'\n"},
      {"missing.fa", "enzcat: missing.fa: No such file or directory\n"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.file);
    EXPECT_EQ(Run({"--format", "tsv", "lab.enz", refusal.file}), 2);
    EXPECT_EQ(Err(), refusal.message);
    EXPECT_EQ(Out(), "");
  }
}

TEST_F(Map, PrintsNoRowOfARecordCutShortAndKeepsTheRecordsBeforeIt) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  // A GenBank record without its "//": its bases and the next record's header are not mapped.
  files_.SetFile("two.gb",
                 "LOCUS       pA 6 bp DNA linear\nORIGIN\n        1 gaattc\n//\n"
                 "LOCUS       pB 6 bp DNA linear\nORIGIN\n        1 gaattc\n"
                 "LOCUS       pC 6 bp DNA linear\nORIGIN\n        1 gaattc\n//\n");
  EXPECT_EQ(Run({"--format", "tsv", "lab.enz", "two.gb"}), 2);
  EXPECT_EQ(Out(), std::string(kHeader) + "pA\tEcoRI\t1\t+\t1\n");
  EXPECT_EQ(Err(),
            "enzcat: two.gb: line 8: a LOCUS line inside the record pB (line 5), which has no "
            "'//' before it\n");
}

TEST_F(Map, ReadsNoFurtherFileOnceStandardOutputHasFailed) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  // More rows than the output's buffer holds, so that a write is made, and fails, in a.fa.
  std::string bases;
  for (int k = 0; k < 3000; ++k) bases += "GAATTC";
  files_.SetFile("a.fa", ">a\n" + bases + "\n>b\nGAATTC\n");
  files_.SetFile("b.fa", ">c\nGAATTC\n");
  CommandIo io = Io();
  files_.FailCall(MemoryFileSystem::Call::Write, EPIPE);
  EXPECT_EQ(RunEnzcat(io, {"map", "--format", "tsv", "lab.enz", "a.fa", "b.fa"}), 2);
  const auto& calls = files_.Calls();
  // The catalogue and a.fa are opened; b.fa never is.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), MemoryFileSystem::Call::OpenForReading), 2);
}

struct FragmentCase {
  const char* name;
  std::vector<std::size_t> cuts;
  std::size_t size;
  bool circular;
  std::vector<std::string> pieces;  // "length:first-last", in sequence order
};

class Fragments : public ::testing::TestWithParam<FragmentCase> {};

TEST_P(Fragments, AreThePiecesBetweenTheCuts) {
  const FragmentCase& c = GetParam();
  std::vector<std::string> pieces;
  for (const Fragment& piece : FragmentsOf(c.cuts, c.size, c.circular)) {
    pieces.push_back(std::to_string(piece.length) + ":" + std::to_string(piece.first) + "-" +
                     std::to_string(piece.last));
  }
  EXPECT_EQ(pieces, c.pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Fragments,
    ::testing::Values(FragmentCase{"LinearUncut", {}, 100, false, {"100:1-100"}},
                      FragmentCase{"CircularUncut", {}, 100, true, {"100:1-100"}},
                      FragmentCase{"LinearOnce", {30}, 100, false, {"30:1-30", "70:31-100"}},
                      FragmentCase{"CircularOnce", {30}, 100, true, {"100:31-30"}},
                      FragmentCase{"CircularTwice", {30, 80}, 100, true, {"50:31-80", "50:81-30"}},
                      FragmentCase{
                          "CircularAtTheOrigin", {40, 100}, 100, true, {"60:41-100", "40:1-40"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enzsplit::enzcat
