// enzcat map: where a catalogue's enzymes cut, hit by hit, as the TSV output gives it; the
// sequence layouts and compressions; the counts, lists and fragments a person reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "catalogue/catalogue_line.h"
#include "enzcat/commands/map_command.h"
#include "enzcat/writers/map_bases_picture.h"
#include "sitesearch/cuts.h"
#include "tests/enzcat/map_fixture.h"
#include "tests/support/random_bases.h"

namespace enzsplit::enzcat {
namespace {

// EcoRI's TSV line for a site at `start`: cut after start on the top strand, after start + 4 on
// the bottom, leaving AATT.
std::string EcoRI(const std::string& sequence, std::size_t start, std::size_t bottom = 0) {
  const std::string at = std::to_string(start);
  return sequence + "\tEcoRI\t" + at + "\t+\t" + at + "\t" +
         std::to_string(bottom == 0 ? start + 4 : bottom) + "\t5'AATT\n";
}

class Hits : public Map, public ::testing::WithParamInterface<HitCase> {};

TEST_P(Hits, BreakWhereTheirSitesSayOnBothStrands) {
  ExpectBreaks(GetParam());
}

// Each line: site_start, strand, cut (top strand), bottom_cut, ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, Hits,
    ::testing::Values(
        // GACGC/ cuts its own strand after the site and the other at the mirror place, before
        // it. Read on the bottom strand (GCGTC on the top), the slash's cut is the bottom one.
        HitCase{"TopStrand", "GACGC/", "AAGACGCAA", false, "3\t+\t7\t2\t3'GACGC\n"},
        HitCase{"BottomStrand", "GACGC/", "AAGCGTCAA", false, "3\t-\t7\t2\t3'GCGTC\n"},
        HitCase{"BottomStrandCutInside", "GA/CGC", "AAGCGTCAA", false, "3\t-\t4\t5\t5'G\n"},
        // A palindromic site is one hit, read on the top strand.
        HitCase{"Palindrome", "G/AATTC", "CCGAATTCGG", false, "3\t+\t3\t7\t5'AATT\n"},
        HitCase{"CutBeforeTheSite", "/CCPGG", "ACCAGGA", false, "2\t+\t1\t6\t5'CCAGG\n"},
        HitCase{"CutAfterTheSite", "CATG/", "ACATGA", false, "2\t+\t5\t1\t3'CATG\n"},
        // A break with a cut at an end of a linear sequence is no break: the site is there.
        HitCase{"CutAtTheStart", "/CCPGG", "CCAGGTT", false, "1\t+\t-\t-\t-\n"},
        HitCase{"CutAtTheEnd", "CATG/", "AACATG", false, "3\t+\t-\t-\t-\n"},
        HitCase{"NoCutGiven", "GGATC", "AGGATCA", false, "2\t+\t-\t-\t-\n"},
        // Across the origin of a circular sequence, on either strand; not in a linear one.
        HitCase{"AcrossTheOrigin", "G/AATTC", "AATTCTTTTG", true, "10\t+\t10\t4\t5'AATT\n"},
        HitCase{"AcrossTheOriginLinear", "G/AATTC", "AATTCTTTTG", false, ""},
        HitCase{"BottomStrandAcrossTheOrigin", "GACGC/", "GTCAAAAAGC", true,
                "9\t-\t3\t8\t3'GCGTC\n"},
        HitCase{"CircularCutBetweenLastAndFirst", "CATG/", "AAAACATG", true,
                "5\t+\t8\t4\t3'CATG\n"},
        // A site reads each base of a circle once at most: one as long as the circle is there,
        // one longer (a base read twice) is not, whichever table holds it.
        HitCase{"SiteAsLongAsTheCircle", "G/AATTC", "AATTCG", true, "6\t+\t6\t4\t5'AATT\n"},
        HitCase{"SiteLongerThanTheCircle", "G/CGCGC", "GCGC", true, ""},
        HitCase{"SiteOfNsLongerThanTheCircle", "/NNNN", "A", true, ""},
        HitCase{"LongSiteLongerThanTheCircle", "/NNNNNNNNNN", "ACG", true, ""},
        HitCase{"LongSiteToldAtItsEndLongerThanTheCircle", "GCCNNNN/NGGC", "GCCAAAAAG", true, ""},
        HitCase{"LongSiteKeyedAtItsStartLongerThanTheCircle", "GACGC/NNNNNNN", "GACGCAAAAA", true,
                ""},
        // This catalogue's codes in the site; any letter but A, C, G, T in the sequence
        // matches nothing, N included. The overhang is the sequence's own bases.
        HitCase{"AmbiguousSite", "G/GNCC", "AGGACCAGGTCC", false,
                "2\t+\t2\t5\t5'GAC\n8\t+\t8\t11\t5'GTC\n"},
        HitCase{"AmbiguousSequence", "G/GNCC", "AGGNCCAGGACC", false, "8\t+\t8\t11\t5'GAC\n"},
        HitCase{"JustAfterAnN", "G/AATTC", "NGAATTCA", false, "2\t+\t2\t6\t5'AATT\n"},
        HitCase{"PandQ", "G/GPQCC", "GGACCCGGGTCC", false,
                "1\t+\t1\t5\t5'GACC\n7\t+\t7\t11\t5'GGTC\n"},
        HitCase{"LongSiteWithGaps", "GCCNNNN/NGGC", "TGCCAAAAAGGCT", false, "2\t+\t8\t5\t3'AAA\n"},
        // Its first eight bases alone are no site.
        HitCase{"LongSiteOnlyPartly", "GCCNNNN/NGGC", "TGCCAAAAAGGAT", false, ""},
        // A long site is told at its last base, by its bases since a letter that is no base:
        // not across one (the G before the N would fill the site's first place), just after one.
        HitCase{"LongSiteAcrossAnN", "GCCNNNN/NGGC", "TGNCCAAAAAGGCT", false, ""},
        HitCase{"LongSiteJustAfterAnN", "GCCNNNN/NGGC", "TNGCCAAAAAGGCT", false,
                "3\t+\t9\t6\t3'AAA\n"},
        // Read on the bottom strand, and with R and Y: the bases of each place checked.
        HitCase{"LongSiteOnTheBottomStrand", "GAANN/NNTTCA", "ATGAACCCCTTCT", false,
                "2\t-\t6\t7\t5'C\n"},
        // Bases only at its ends (its last three N G G), then one whose last base differs.
        HitCase{"LongSiteOfNsBetweenTwoBases", "CCNNNNN/NNGG", "ACCAAAAAAAGGTCCAAAAAAAGA", false,
                "2\t+\t8\t5\t3'AAA\n"},
        HitCase{"LongSiteOfTwoBaseCodes", "GPANN/NNTQC", "AGAACCCCTTCAGCACCCCTTCA", false,
                "2\t+\t6\t6\tblunt\n"},
        HitCase{"OverlappingHits", "G/CGC", "GCGCGC", false,
                "1\t+\t1\t3\t5'CG\n3\t+\t3\t5\t5'CG\n"},
        // A long site that ends at the last base of a linear sequence is there.
        HitCase{"LongSiteEndingAtTheLastBase", "GCCNNNN/NGGC", "TTGCCAAAAAGGC", false,
                "3\t+\t9\t6\t3'AAA\n"},
        // GdiII's site (C/GGCCP) on CGGCCG is found on both strands at one place: one break.
        HitCase{"BothStrandsOneBreak", "C/GGCCP", "ACGGCCGA", false, "2\t+\t2\t6\t5'GGCC\n"},
        // TspRI (CASTGNN/): palindromic once the N's are set aside, one hit a place, the bottom
        // strand cut two bases before CASTG: one break with a 3' overhang of nine bases.
        HitCase{"PaddedPalindrome", "CASTGNN/", "TTTCAGTGAATT", false,
                "4\t+\t10\t1\t3'TTCAGTGAA\n"},
        // A palindromic core with N's on one side only: near a linear end, or where a letter
        // that is no base falls among its N's, only its reading on the bottom strand lies whole
        // within the bases, and that reading is the hit (the break is the same either way).
        // Where both readings lie within, the top strand's alone, once.
        HitCase{"PaddedPalindromeAtTheStart", "NNNN/TNA", "CCTAACCCCCCCC", false,
                "3\t-\t2\t5\t5'TAA\n"},
        HitCase{"PaddedPalindromeAtTheEnd", "TNA/NNNN", "CCCCCCCCTAACC", false,
                "5\t-\t11\t8\t3'TAA\n"},
        HitCase{"PaddedPalindromeAfterAnN", "NNNN/TNA", "CCNCCTAACCCCC", false,
                "6\t-\t5\t8\t5'TAA\n"},
        HitCase{"PaddedPalindromeBeforeAnN", "TNA/NNNN", "CCCCCTAACCNCC", false,
                "2\t-\t8\t5\t3'TAA\n"},
        HitCase{"PaddedPalindromeWithin", "NNNN/TNA", "CCCCCTAACCCCC", false,
                "2\t+\t5\t8\t5'TAA\n"},
        HitCase{"PaddedPalindromeCircular", "NNNN/TNA", "CCTAACCCCCCCC", true,
                "12\t+\t2\t5\t5'TAA\n"},
        HitCase{"PaddedPalindromeNoCutAtTheStart", "NNNNNNTNA", "CTAACCCCCCCC", false,
                "2\t-\t-\t-\t-\n"},
        // REBASE's notation: the caret, IUPAC's three-base codes, cuts outside the site before
        // and after it, on either strand, and an enzyme that cuts on both sides.
        HitCase{"RebaseCaret", "G^GATCC", "AGGATCCA", false, "2\t+\t2\t6\t5'GATC\n", true},
        HitCase{"RebaseIupac", "GDGCH^C", "AGAGCACA", false, "2\t+\t6\t2\t3'AGCA\n", true},
        HitCase{"RebaseOutsideAfter", "GGTCTC(1/5)", "AAGGTCTCAAAAAAAA", false,
                "3\t+\t9\t13\t5'AAAA\n", true},
        HitCase{"RebaseOutsideAfterBottom", "GGTCTC(1/5)", "TTTTTTTTGAGACCAA", false,
                "9\t-\t3\t7\t5'TTTT\n", true},
        HitCase{"RebaseOutsideBefore", "(2/4)GACC", "TTTTTGACCTT", false, "6\t+\t3\t1\t3'TT\n",
                true},
        HitCase{"RebaseBothSides", "(2/3)GAC(3/2)", "AAAAAGACAAAAA", false,
                "6\t+\t3\t2\t3'A\n6\t+\t11\t10\t3'A\n", true},
        // One of the two breaks past the end of a linear sequence: the other stands.
        HitCase{"RebaseBothSidesAtAnEnd", "(2/3)GAC(3/2)", "AGACAAAAA", false, "2\t+\t7\t6\t3'A\n",
                true},
        // BsaI's sites facing each other, 12 bases apart, make the same break.
        HitCase{"RebaseTwoSitesOneBreak", "GGTCTC(1/5)", "AGGTCTCAAAAAAGAGACCA", false,
                "2\t+\t8\t12\t5'AAAA\n", true},
        // Each strand of this site is kept under its most specific eight bases, the bottom's
        // five bases further in: the top-strand hit at 5 is found before the bottom one at 2,
        // and the lines still go in order of place.
        HitCase{"RebaseHitsFoundOutOfOrder", "TTACGCGTNNNNB", "GAGGTTACGCGTAAGGCA", false,
                "2\t-\t-\t-\t-\n5\t+\t-\t-\t-\n", true}),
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
  // pTiny is circular: EcoRI's site runs across its origin.
  const auto tiny = [](const std::string& name) {
    return EcoRI(name, 30, 4) + name + "\tBspX\t11\t+\t15\t10\t3'GACGC\n";
  };
  const std::string two = EcoRI("one", 3) + EcoRI("two", 1) + EcoRI("two", 9);
  struct LayoutCase {
    std::string file;
    std::string hits;
  } cases[] = {
      {"editor.gb", tiny("pTiny")},
      {"editor.gb.bz2", tiny("pTiny")},
      {"tiny.embl", tiny("pTinyE")},
      {"two.fa", two},
      {"two.fa.gz", two},
      {"plain.txt", EcoRI("plain.txt", 3) + EcoRI("plain.txt", 13)},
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
  EXPECT_EQ(Out(), std::string(kHeader) + "pTiny\tBspX\t11\t+\t15\t10\t3'GACGC\n");
}

TEST_F(Map, OneHeaderForAllFilesAndLinesLeftOutGiveStatusOne) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC") + Line("Odd", "G^AATTC") + "Empty\r\n");
  SetFixture("two.fa");
  SetFixture("plain.txt");
  EXPECT_EQ(Run({"--format", "tsv", "--cuts", "2", "lab.enz", "two.fa", "plain.txt"}), 1);
  EXPECT_EQ(Out(), kHeader + EcoRI("two", 1) + EcoRI("two", 9) + EcoRI("plain.txt", 3) +
                       EcoRI("plain.txt", 13));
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
  // Columns: the name, the site as written, the ends its cut leaves, the number of cuts, where.
  // Bare's cut is not known: its sites are shown apart, in neither list; where it has none, it
  // is named with the enzymes without a site.
  EXPECT_EQ(Out(),
            "pTiny: 30 bp, circular, 0 ambiguous bases\n"
            "EcoRI                    G/AATTC   5'AATT      1  30\n"
            "                                       fragments  30\n"
            "BspX                     GACGC/    3'GACGC     1  15\n"
            "                                       fragments  30\n"
            "Cut once (2): EcoRI, BspX\n"
            "No site (2): NotI, Bare\n"
            "Compatible ends (0): none\n"
            "\n"
            "m: 22 bp, linear, 0 ambiguous bases\n"
            "EcoRI                    G/AATTC   5'AATT      1  15\n"
            "                                       fragments  15 7\n"
            "Cut once (1): EcoRI\n"
            "No site (2): BspX, NotI\n"
            "Sites, cut not known (1): Bare at 1 8\n"
            "Compatible ends (0): none\n"
            "\n");
  // --cuts 0: the enzymes that do not cut, each on a line of its own without positions.
  EXPECT_EQ(Run({"--cuts", "0", "lab.enz", "more.fa"}), 0) << Err();
  EXPECT_EQ(Out(),
            "m: 22 bp, linear, 0 ambiguous bases\n"
            "BspX                     GACGC/    3'GACGC     0\n"
            "NotI                     GC/GGCCGC 5'GGCC      0\n"
            "Cut once (1): EcoRI\n"
            "No site (2): BspX, NotI\n"
            "Sites, cut not known (1): Bare at 1 8\n"
            "Compatible ends (0): none\n"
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
  EXPECT_EQ(Out(), std::string(kHeader) + "long\tBamHI\t1050001\t+\t1050001\t1050005\t5'GATC\n");
  EXPECT_EQ(Run({"--cuts", "2", "--format", "tsv", "lab.enz", "long.fa"}), 0) << Err();
  EXPECT_EQ(Out(), std::string(kHeader) + "long\tHindIII\t101\t+\t101\t105\t5'AGCT\n" +
                       "long\tHindIII\t1050101\t+\t1050101\t1050105\t5'AGCT\n");
}

TEST_F(Map, FindsASiteAtTheFirstBaseOfACircularSequenceOnce) {
  // The long site makes the search look past the origin far enough to meet EcoRI's site again.
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC") + Line("BglI", "GCCNNNN/NGGC"));
  files_.SetFile("s.fa", ">s\nGAATTCAAAAAAAAAAAA\n");
  EXPECT_EQ(Run({"--format", "tsv", "--circular", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_EQ(Out(), kHeader + EcoRI("s", 1));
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
  EXPECT_EQ(Out(), std::string(kHeader) + "s^[[2J\tEco^IR^[I\t1\t+\t1\t5\t5'AATT\n");
}

// Enzymes of one site (isoschizomers, neoschizomers) are searched once: each still has every
// site, cut where its own slash says; an enzyme of another site between them has its own.
TEST_F(Map, EnzymesOfOneSiteEachHaveItsSitesAndTheirOwnCuts) {
  files_.SetFile("lab.enz",
                 Line("EcoRI", "G/AATTC") + Line("BamHI", "G/GATCC") + Line("NeoX", "GAATT/C"));
  files_.SetFile("s.fa", ">s\nAGAATTCAGGATCCAGAATTC\n");
  EXPECT_EQ(Run({"--format", "tsv", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_EQ(Out(), kHeader + EcoRI("s", 2) + EcoRI("s", 16) + "s\tBamHI\t9\t+\t9\t13\t5'GATC\n" +
                       "s\tNeoX\t2\t+\t6\t2\t3'AATT\ns\tNeoX\t16\t+\t20\t16\t3'AATT\n");
}

// Many enzymes, two sites: each record's lines go enzyme by enzyme in the catalogue's order,
// whichever of them the record has sites of.
TEST_F(Map, WritesTheLinesOfManyEnzymesInTheCataloguesOrderRecordByRecord) {
  std::string catalogue, both, one;
  for (int k = 0; k < 200; ++k) {
    const std::string name = "Enz" + std::to_string(1000 + k);
    catalogue += Line(name, k % 3 == 0 ? "G/AATTC" : "G/GATCC");
    both += k % 3 == 0 ? "both\t" + name + "\t1\t+\t1\t5\t5'AATT\n"
                       : "both\t" + name + "\t7\t+\t7\t11\t5'GATC\n";
    if (k % 3 != 0) one += "one\t" + name + "\t2\t+\t2\t6\t5'GATC\n";
  }
  files_.SetFile("lab.enz", catalogue);
  files_.SetFile("s.fa", ">both\nGAATTCGGATCC\n>one\nAGGATCCA\n>none\nAAAA\n>both\nGAATTCGGATCC\n");
  EXPECT_EQ(Run({"--format", "tsv", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_EQ(Out(), kHeader + both + one + both);
}

TEST_F(Map, HitsThatMakeOneBreakAreOneCut) {
  // GdiII's site on both strands at one place; then CAG/ on the top strand and on the bottom
  // (CTG), whose cuts after base 4 are on different strands: two breaks.
  files_.SetFile("lab.enz", Line("GdiII", "C/GGCCP") + Line("CagX", "CAG/"));
  files_.SetFile("s.fa", ">s\nACGGCCGAACAGCTGA\n");
  EXPECT_EQ(Run({"--cuts", "1-2", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_NE(Out().find("GdiII                    C/GGCCP 5'GGCC     1  2\n"
                       "CagX                     CAG/    3'CAG      2  12 15\n"),
            std::string::npos)
      << Out();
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
  // An enzyme named twice in one digest, as written or as another spelling of its name, is
  // refused: the second name was most likely meant for another enzyme.
  for (const char* names : {"EcoRI,EcoRI", "EcoRI,BamHI,EcoR1"}) {
    EXPECT_EQ(Run({"--digest", names, "--format", "tsv", "lab.enz", "s.fa"}), 2) << names;
    EXPECT_EQ(Err(), "enzcat: --digest " + std::string(names) +
                         ": names EcoRI twice; give each enzyme of a digest once\n");
    EXPECT_EQ(Out(), "");
  }
}

TEST_F(Map, GivesFragmentsAsTsvEachEnzymesAndTheDigests) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC") + Line("BamHI", "G/GATCC"));
  files_.SetFile("s.fa", ">s\nAAGAATTCAAAAGGATCCAAAA\n");
  const std::string header = "sequence\tdigest\tstart\tend\tlength\tleft\tright\n";
  EXPECT_EQ(Run({"--fragments", "--format", "tsv", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_EQ(Out(), header +
                       "s\tEcoRI\t1\t3\t3\t-\tEcoRI\ns\tEcoRI\t4\t22\t19\tEcoRI\t-\n"
                       "s\tBamHI\t1\t13\t13\t-\tBamHI\ns\tBamHI\t14\t22\t9\tBamHI\t-\n");
  EXPECT_EQ(Run({"--digest", "EcoRI,BamHI", "--format", "tsv", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_EQ(Out(), header +
                       "s\tEcoRI+BamHI\t1\t3\t3\t-\tEcoRI\n"
                       "s\tEcoRI+BamHI\t4\t13\t10\tEcoRI\tBamHI\n"
                       "s\tEcoRI+BamHI\t14\t22\t9\tBamHI\t-\n");
  // Circular: the last piece runs round the origin to the first cut.
  EXPECT_EQ(Run({"--circular", "--digest", "EcoRI,BamHI", "--format", "tsv", "lab.enz", "s.fa"}), 0)
      << Err();
  EXPECT_EQ(Out(), header +
                       "s\tEcoRI+BamHI\t4\t13\t10\tEcoRI\tBamHI\n"
                       "s\tEcoRI+BamHI\t14\t3\t12\tBamHI\tEcoRI\n");
  // Cut after the last base of a circle: the piece from base 1 is the first, not the last.
  files_.SetFile("c.fa", ">c\nAATTCAAAAGGATCCAAAAG\n");
  EXPECT_EQ(Run({"--circular", "--digest", "EcoRI,BamHI", "--format", "tsv", "lab.enz", "c.fa"}), 0)
      << Err();
  EXPECT_EQ(Out(), header +
                       "c\tEcoRI+BamHI\t1\t10\t10\tEcoRI\tBamHI\n"
                       "c\tEcoRI+BamHI\t11\t20\t10\tBamHI\tEcoRI\n");
  // Each --digest is a lane of its own, in the order given; in text too.
  EXPECT_EQ(
      Run({"--digest", "BamHI", "--digest", "EcoRI,BamHI", "--format", "tsv", "lab.enz", "s.fa"}),
      0)
      << Err();
  EXPECT_EQ(Out(), header +
                       "s\tBamHI\t1\t13\t13\t-\tBamHI\ns\tBamHI\t14\t22\t9\tBamHI\t-\n"
                       "s\tEcoRI+BamHI\t1\t3\t3\t-\tEcoRI\n"
                       "s\tEcoRI+BamHI\t4\t13\t10\tEcoRI\tBamHI\n"
                       "s\tEcoRI+BamHI\t14\t22\t9\tBamHI\t-\n");
  EXPECT_EQ(Run({"--digest", "BamHI", "--digest", "EcoRI", "lab.enz", "s.fa"}), 0) << Err();
  const std::size_t bamHI = Out().find("\nDigest with BamHI: 2 fragments\n");
  EXPECT_NE(bamHI, std::string::npos) << Out();
  EXPECT_GT(Out().find("\nDigest with EcoRI: 2 fragments\n"), bamHI) << Out();
}

// Sites full of N's of several lengths in one catalogue: those of the length with the most
// strings are told by their first and last bases, the others by their last bases; all are found,
// and near misses are not.
TEST_F(Map, SitesFullOfNsOfEveryLengthAreFound) {
  files_.SetFile("lab.enz", Line("BglI", "GCCNNNN/NGGC") + Line("XmnI", "GAANN/NNTTC") +
                                Line("DrdI", "GACNNNN/NNGTC") + Line("BslI", "CCNNNNN/NNGG"));
  // BglI at 2, XmnI at 16, DrdI at 29, BslI at 45; then a near miss of BglI and of XmnI.
  files_.SetFile(
      "s.fa",
      ">s\nTGCCAAAAAGGCTTTGAAAAAATTCTTTGACAAAAAAGTCTTTTCCAAAAAAAGGTTTGCCAAAAAGGATGAAAAAATTA\n");
  EXPECT_EQ(Run({"--format", "tsv", "lab.enz", "s.fa"}), 0) << Err();
  const std::string out = Out();
  for (const char* line : {"s\tBglI\t2\t+\t8\t5\t", "s\tXmnI\t16\t+\t20\t20\t",
                           "s\tDrdI\t29\t+\t35\t33\t", "s\tBslI\t45\t+\t51\t48\t"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 5) << out;
}

struct RegionCase {
  const char* name;
  std::string region;
  bool circular;
  std::string enzymes;  // those with lines, in catalogue order
  int status = 0;
  std::string told = "";
};

class Regions : public Map, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(Regions, KeepTheEnzymesAllOfWhoseCutsLieWithin) {
  const RegionCase& c = GetParam();
  // EcoRI cuts after 10 and 14 (top and bottom strand), BamHI after 30 and 34, HindIII after 50
  // and 54.
  std::string bases(60, 'T');
  bases.replace(9, 6, "GAATTC");
  bases.replace(29, 6, "GGATCC");
  bases.replace(49, 6, "AAGCTT");
  files_.SetFile("lab.enz",
                 Line("EcoRI", "G/AATTC") + Line("BamHI", "G/GATCC") + Line("HindIII", "A/AGCTT"));
  files_.SetFile("s.fa", ">s\n" + bases + "\n");
  EXPECT_EQ(Run({"--format", "tsv", "--within", c.region, c.circular ? "--circular" : "--linear",
                 "lab.enz", "s.fa"}),
            c.status);
  EXPECT_EQ(Err(), c.told);
  std::string enzymes;
  const std::string out = Out();
  for (std::size_t at = out.find("\ns\t"); at != std::string::npos;
       at = out.find("\ns\t", at + 1)) {
    enzymes += out.substr(at + 3, out.find('\t', at + 3) - at - 3) + " ";
  }
  EXPECT_EQ(enzymes, c.enzymes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Regions,
    ::testing::Values(
        RegionCase{"AroundOne", "25-40", false, "BamHI "},
        // A cut just before the first base of the region and one after its last lie within.
        RegionCase{"ToTheCutsThemselves", "31-34", false, "BamHI "},
        RegionCase{"TopCutOutside", "32-40", false, ""},
        RegionCase{"BottomCutOutside", "28-32", false, ""},
        RegionCase{"RoundTheOrigin", "45-15", true, "EcoRI HindIII "},
        RegionCase{"RoundTheOriginOfALinearOne", "45-15", false, "", 2,
                   "enzcat: s.fa: s: --within 45-15 wraps round the origin, and the sequence is "
                   "linear\n"},
        RegionCase{"PastTheEnd", "10-70", true, "", 2,
                   "enzcat: s.fa: s: --within 10-70 lies past its 60 bases\n"}),
    [](const auto& info) { return std::string(info.param.name); });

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
      {"picture.png", "enzcat: picture.png:3: binary data (a NUL byte): not a text file\n"},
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
  EXPECT_EQ(Out(), kHeader + EcoRI("pA", 1));
  EXPECT_EQ(Err(),
            "enzcat: two.gb: line 8: a LOCUS line inside the record pB (line 5), which has no "
            "'//' before it\n");
}

// pexample.gb with one line of its bases lost: the numbers that begin its lines jump from 1141
// to 1261 and the LOCUS line says 3,000 bp of 2,940. No row of it, nor its header, is printed;
// the record after it is mapped.
TEST_F(Map, PrintsNoRowOfARecordWhoseBasesDisagreeWithItsHeader) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  std::string plasmid = testing::ReadFile(ENZSPLIT_EXAMPLES "/pexample.gb");
  const std::size_t lost = plasmid.find("\n     1201 ");
  ASSERT_NE(lost, std::string::npos);
  plasmid.erase(lost, plasmid.find('\n', lost + 1) - lost);
  const std::size_t originLine =
      static_cast<std::size_t>(std::count(plasmid.begin(), plasmid.begin() + lost, '\n')) + 2;
  files_.SetFile("lost.gb", plasmid);
  files_.SetFile("s.fa", ">s\nGAATTC\n");
  EXPECT_EQ(Run({"--format", "tsv", "lab.enz", "lost.gb", "s.fa"}), 2);
  EXPECT_EQ(Out(), kHeader + EcoRI("s", 1));
  EXPECT_EQ(Err(), "enzcat: lost.gb: line " + std::to_string(originLine) +
                       ": this line's first base is base 1201 of pExample (line 1), but the line "
                       "is numbered 1261: not mapped\n");
  // Its numbers taken away, the LOCUS line's length tells it.
  const std::size_t bases = plasmid.find("\nORIGIN\n") + 8;
  std::string unnumbered = plasmid.substr(0, bases);
  for (std::size_t at = bases; at < plasmid.size();) {
    const std::size_t end = plasmid.find('\n', at) + 1;
    const std::string line = plasmid.substr(at, end - at);
    unnumbered += line.starts_with("//") ? line : line.substr(9);
    at = end;
  }
  files_.SetFile("lost.gb", unnumbered);
  EXPECT_EQ(Run({"--format", "tsv", "lab.enz", "lost.gb"}), 2);
  EXPECT_EQ(Out(), "");
  EXPECT_EQ(Err(),
            "enzcat: lost.gb: pExample (line 1): the LOCUS line says 3000 bp, but the record has "
            "2940 bases: not mapped\n");
}

// A trimmer leaves reads of no bases: they are told in one line, and the run is as good as the
// reads it mapped.
TEST_F(Map, CountsEmptyReadsInOneLineAndMapsTheRest) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  std::string reads;
  for (int k = 0; k < 3; ++k) reads += "@e" + std::to_string(k) + "\n\n+\n\n";
  reads += "@r\nGAATTC\n+\nIIIIII\n@e3\n\n+\n\n";
  files_.SetFile("trimmed.fq", reads);
  EXPECT_EQ(Run({"--format", "tsv", "lab.enz", "trimmed.fq"}), 0) << Err();
  EXPECT_EQ(Out(), kHeader + EcoRI("r", 1));
  EXPECT_EQ(Err(), "enzcat: trimmed.fq: 4 empty reads (no bases) passed over\n");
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
  // One thread reads a record only once the one before is written (threads read ahead: see
  // map_threads_test.cpp).
  EXPECT_EQ(RunEnzcat(io, {"map", "-j", "1", "--format", "tsv", "lab.enz", "a.fa", "b.fa"}), 2);
  const auto& calls = files_.Calls();
  // The catalogue and a.fa are opened; b.fa never is.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), MemoryFileSystem::Call::OpenForReading), 2);
}

// A record with more hits than map holds at once is written a group of enzymes at a time, each
// group searched again: the lines are those of one search of all. Isoschizomers in different
// groups, a site on both strands, a record within the bound after one past it.
TEST_F(Map, HitsPastWhatIsHeldAreWrittenAGroupOfEnzymesAtATime) {
  files_.SetFile("lab.enz", Line("AluI", "AG/CT") + Line("MnlI", "CCTC/") +
                                Line("HaeIII", "GG/CC") + Line("GdiII", "C/GGCCP") +
                                Line("CviKI", "AG/CT") + Line("BglI", "GCCNNNN/NGGC") +
                                Line("Sau3AI", "/GATC"));
  const std::string bases = RandomBases(20000, 12345);
  files_.SetFile("s.fa", ">long\n" + bases + "\n>short\nAGCTGGCCGATC\n");
  MapOptions options;
  options.enzymes.path = "lab.enz";
  options.sequences = {"s.fa"};
  options.tsv = true;
  ASSERT_EQ(RunMap(Io(), options), 0) << Err();
  const std::string whole = Out();
  ASSERT_GT(std::count(whole.begin(), whole.end(), '\n'), 400);
  for (const std::size_t held : {std::size_t{1}, std::size_t{40}, std::size_t{300}}) {
    files_.SetFile("stdout", "");
    options.hitsHeld = held;
    EXPECT_EQ(RunMap(Io(), options), 0) << Err();
    EXPECT_EQ(Out(), whole) << held << " hits held";
  }
}

// With --within, the region's bases on both strands: '\\' over the base before each top cut,
// '/' under the one before each bottom cut, names over their marks, stacked where they meet.
TEST_F(Map, PicturesTheBasesOfARegionWithEachCutOnItsStrand) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC") + Line("BamHI", "G/GATCC") +
                                Line("BstYI", "P/GATCQ") + Line("NotThere", "GC/GGCCGC"));
  files_.SetFile("s.fa", ">s\nAAGGAATTCAAGGATCCAAAAAAAAAA\n");
  EXPECT_EQ(Run({"--picture", "--within", "2-20", "lab.enz", "s.fa"}), 0) << Err();
  const std::string out = Out();
  EXPECT_NE(out.find("\n"
                     "                     BstYI\n"
                     "             EcoRI   BamHI\n"
                     "             \\       \\\n"
                     "        2  AGGAATTCAAGGATCCAAA\n"
                     "           TCCTTAAGTTCCTAGGTTT\n"
                     "                 /       /\n\n"),
            std::string::npos)
      << out;
}

// Round the origin of a circular sequence: EcoRI's site across it, the region from base 8 to 6;
// then a region of 130 bases in three blocks of at most 60, every line within 80 columns.
TEST_F(Map, PicturesARegionRoundTheOriginAndLongOnesInBlocks) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  files_.SetFile("s.fa", ">s\nAATTCTTTTG\n");
  EXPECT_EQ(Run({"--picture", "--circular", "--within", "8-6", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_NE(Out().find("\n             EcoRI\n"
                       "             \\\n"
                       "        8  TTGAATTCT\n"
                       "           AACTTAAGA\n"
                       "                 /\n"),
            std::string::npos)
      << Out();
  files_.SetFile("stdout", "");
  // The other strand's letters in the case the file gives.
  files_.SetFile("s.fa", ">s\n" + std::string(60, 'A') + "GAATTC" + std::string(64, 'c') + "\n");
  EXPECT_EQ(Run({"--picture", "--within", "1-130", "lab.enz", "s.fa"}), 0) << Err();
  const std::string out = Out();
  for (const char* block : {"\n        1  A", "\n       61  GAATTCc",
                            "\n      121  cccccccccc\n           gggggggggg\n"}) {
    EXPECT_NE(out.find(block), std::string::npos) << block << out;
  }
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    EXPECT_LE(end - start, 80u) << out.substr(start, end - start);
    start = end + 1;
  }
}

struct RulerCase {
  std::size_t size;
  std::string labels;
  std::string marks;
};

// The ruler ticks at base 1, at round numbers (1, 2 or 5 times a power of ten, ten steps at
// most) and at the last base; the labels as many as fit one blank apart, the first and the last
// always, each at its tick's column.
TEST(RulerLabels, TickAtRoundNumbersAndLabelTheTicksThatFit) {
  const RulerCase cases[] = {
      {27, "1         5           10           15          20           25  27",
       "+---------+-----------+------------+-----------+------------+----+"},
      {4921, "1     500    1000  1500   2000   2500  3000   3500  4000      4921",
       "+-----+------+-----+------+------+-----+------+-----+------+-----+"},
      {1234567, "1         200000     400000    600000     800000           1234567",
       "+---------+----------+---------+----------+---------+----------+-+"},
      {1, std::string(65, ' ') + "1", "+" + std::string(65, '-')},
  };
  for (const RulerCase& c : cases) {
    EXPECT_EQ(RulerLabels(c.size, 66, 10), c.labels) << c.size;
    EXPECT_EQ(RulerMarks(c.size, 66, 10), c.marks) << c.size;
  }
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
    ::testing::Values(
        FragmentCase{"LinearUncut", {}, 100, false, {"100:1-100"}},
        FragmentCase{"CircularUncut", {}, 100, true, {"100:1-100"}},
        FragmentCase{"LinearOnce", {30}, 100, false, {"30:1-30", "70:31-100"}},
        FragmentCase{"CircularOnce", {30}, 100, true, {"100:31-30"}},
        FragmentCase{"CircularTwice", {30, 80}, 100, true, {"50:31-80", "50:81-30"}},
        // Cut after the last base: the piece from the first base comes first.
        FragmentCase{"CircularAtTheOrigin", {40, 100}, 100, true, {"40:1-40", "60:41-100"}},
        FragmentCase{"CircularOnceAtTheOrigin", {100}, 100, true, {"100:1-100"}},
        FragmentCase{"LinearAtBothEnds", {1, 99}, 100, false, {"1:1-1", "98:2-99", "1:100-100"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enzsplit::enzcat
