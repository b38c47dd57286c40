// enzcat map --format bed and --format gff3: each site where it stands, on its strand, with its
// cuts (GFF3), as genome browsers and bedtools read them; the order of the lines, circular
// records, names and their escaping.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "enzcat/commands/map_command.h"
#include "tests/enzcat/map_fixture.h"
#include "tests/support/random_bases.h"

namespace enzsplit::enzcat {
namespace {

// A GFF3 site feature of enzyme Enz in sequence s: its columns 4-9 from `rest` ("3\t8\t+\t..."
// with the score and phase put in), its attributes after ID and Name.
std::string SiteLine(const std::string& start, const std::string& end, char strand, int id,
                     const std::string& attributes) {
  return "s\tenzcat\trestriction_enzyme_recognition_site\t" + start + "\t" + end + "\t.\t" +
         strand + "\t.\tID=site" + std::to_string(id) + ";Name=Enz" + attributes + "\n";
}

// A GFF3 cleavage junction of Enz: the base to the cut's left, + for the top strand's cut.
std::string CutLine(const std::string& at, char strand) {
  return "s\tenzcat\trestriction_enzyme_cleavage_junction\t" + at + "\t" + at + "\t.\t" + strand +
         "\t.\tName=Enz\n";
}

// One enzyme Enz of `site` on one FASTA record s: its BED lines and its GFF3 features.
struct TrackCase {
  const char* name;
  std::string site;  // the catalogue's, or REBASE's (rebase)
  std::string sequence;
  bool circular;
  std::string bed;
  std::string features;  // GFF3's lines after the sequence-region (and region) line
  bool rebase = false;
};
void PrintTo(const TrackCase& c, std::ostream* out) {
  *out << c.name;
}

class Tracks : public Map, public ::testing::WithParamInterface<TrackCase> {
 protected:
  // Maps the case's enzyme and record as `format`, and returns standard output.
  std::string Mapped(const TrackCase& c, const std::string& format) {
    files_.SetFile("lab.enz",
                   c.rebase ? Withrefm(RebaseEnzyme("Enz", c.site)) : Line("Enz", c.site));
    files_.SetFile("s.fa", ">s\n" + c.sequence + "\n");
    EXPECT_EQ(Run({"--format", format, c.circular ? "--circular" : "--linear", "lab.enz", "s.fa"}),
              0)
        << Err();
    return Out();
  }
};

TEST_P(Tracks, BedLineForEachSiteWhereItStands) {
  EXPECT_EQ(Mapped(GetParam(), "bed"), GetParam().bed);
}

TEST_P(Tracks, Gff3SitesAndEachStrandsCut) {
  const TrackCase& c = GetParam();
  const std::string size = std::to_string(c.sequence.size());
  EXPECT_EQ(
      Mapped(c, "gff3"),
      "##gff-version 3\n##sequence-region s 1 " + size + "\n" +
          (c.circular ? "s\tenzcat\tregion\t1\t" + size + "\t.\t.\t.\tIs_circular=true\n" : "") +
          c.features);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Tracks,
    ::testing::Values(
        // Not palindromic, on either strand: the strand column says which reads the site.
        TrackCase{"TopStrand", "GACGC/", "AAGACGCAA", false, "s\t2\t7\tEnz\t0\t+\n",
                  CutLine("2", '-') +
                      SiteLine("3", "7", '+', 1, ";cut=7;bottom_cut=2;ends=3'GACGC") +
                      CutLine("7", '+')},
        TrackCase{"BottomStrand", "GACGC/", "AAGCGTCAA", false, "s\t2\t7\tEnz\t0\t-\n",
                  CutLine("2", '-') +
                      SiteLine("3", "7", '-', 1, ";cut=7;bottom_cut=2;ends=3'GCGTC") +
                      CutLine("7", '+')},
        TrackCase{"Palindrome", "G/AATTC", "CCGAATTCGG", false, "s\t2\t8\tEnz\t0\t+\n",
                  CutLine("3", '+') +
                      SiteLine("3", "8", '+', 1, ";cut=3;bottom_cut=7;ends=5'AATT") +
                      CutLine("7", '-')},
        // Found on both strands at one place: two sites, one break, its cuts once.
        TrackCase{
            "BothStrandsOneBreak", "C/GGCCP", "ACGGCCGA", false,
            "s\t1\t7\tEnz\t0\t+\ns\t1\t7\tEnz\t0\t-\n",
            CutLine("2", '+') + SiteLine("2", "7", '+', 1, ";cut=2;bottom_cut=6;ends=5'GGCC") +
                SiteLine("2", "7", '-', 2, ";cut=2;bottom_cut=6;ends=5'GGCC") + CutLine("6", '-')},
        // BsaI's cuts outside its site, on the top strand and read on the bottom one.
        TrackCase{"CutsAfterTheSite", "GGTCTC(1/5)", "AGGTCTCAAAAAAA", false,
                  "s\t1\t7\tEnz\t0\t+\n",
                  SiteLine("2", "7", '+', 1, ";cut=8;bottom_cut=12;ends=5'AAAA") +
                      CutLine("8", '+') + CutLine("12", '-'),
                  true},
        TrackCase{"CutsOutsideTheSiteOnTheBottomStrand", "GGTCTC(1/5)", "AAAAAAGAGACCA", false,
                  "s\t6\t12\tEnz\t0\t-\n",
                  CutLine("1", '+') + CutLine("5", '-') +
                      SiteLine("7", "12", '-', 1, ";cut=1;bottom_cut=5;ends=5'AAAA"),
                  true},
        // BaeI cuts on both sides: one site, two breaks, four cuts in their places.
        TrackCase{
            "TwoPairsOfCuts", "(10/15)ACNNNNGTAYC(12/7)",
            std::string(16, 'A') + "ACAAAAGTACC" + std::string(18, 'A'), false,
            "s\t16\t27\tEnz\t0\t+\n",
            CutLine("1", '-') + CutLine("6", '+') +
                SiteLine("17", "27", '+', 1, ";cut=6,39;bottom_cut=1,34;ends=3'AAAAA,3'AAAAA") +
                CutLine("34", '-') + CutLine("39", '+'),
            true},
        // Across the origin: BED's two lines, its end and its start; GFF3's end past the length.
        TrackCase{"AcrossTheOrigin", "G/AATTC", "AATTCTTTTG", true,
                  "s\t0\t5\tEnz\t0\t+\ns\t9\t10\tEnz\t0\t+\n",
                  CutLine("4", '-') + CutLine("10", '+') +
                      SiteLine("10", "15", '+', 1, ";cut=10;bottom_cut=4;ends=5'AATT")},
        TrackCase{"BottomStrandAcrossTheOrigin", "GACGC/", "GTCAAAAAGC", true,
                  "s\t0\t3\tEnz\t0\t-\ns\t8\t10\tEnz\t0\t-\n",
                  CutLine("3", '+') + CutLine("8", '-') +
                      SiteLine("9", "13", '-', 1, ";cut=3;bottom_cut=8;ends=3'GCGTC")},
        TrackCase{"AcrossTheOriginLinear", "G/AATTC", "AATTCTTTTG", false, "", ""},
        // A cut at a linear end is no cut: the site is there, without cuts.
        TrackCase{"CutAtTheEnd", "CATG/", "AACATG", false, "s\t2\t6\tEnz\t0\t+\n",
                  SiteLine("3", "6", '+', 1, "")},
        TrackCase{"NoCutGiven", "GGATC", "AGGATCA", false, "s\t1\t6\tEnz\t0\t+\n",
                  SiteLine("2", "6", '+', 1, "")}),
    [](const ::testing::TestParamInfo<TrackCase>& info) { return std::string(info.param.name); });

// Two records, each with its header's first word as the chromosome, in the order read; the
// sites of several enzymes of one record by start, then end, then strand, then the catalogue's
// order, whatever order the enzymes come in. The IDs count on over the records.
TEST_F(Map, TrackLinesOfRecordsInTheirOrderEachSortedByPlace) {
  files_.SetFile("lab.enz",
                 Line("Zeta", "G/AATTC") + Line("Four", "GAAT/") + Line("Alpha", "GAA/TTC"));
  files_.SetFile("s.fa", ">chr2 the second, first\nCGAATTC\n>chr1\tthe first\nAATTCAAAG\n");
  ASSERT_EQ(Run({"--format", "bed", "--linear", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_EQ(Out(),
            "chr2\t1\t5\tFour\t0\t+\n"
            "chr2\t1\t7\tZeta\t0\t+\n"
            "chr2\t1\t7\tAlpha\t0\t+\n"
            "chr2\t3\t7\tFour\t0\t-\n"
            "chr1\t1\t5\tFour\t0\t-\n");
  ASSERT_EQ(Run({"--format", "gff3", "--linear", "--cuts", "1", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_EQ(Out(),
            "##gff-version 3\n"
            "##sequence-region chr2 1 7\n"
            "chr2\tenzcat\trestriction_enzyme_cleavage_junction\t1\t1\t.\t-\t.\tName=Four\n"
            "chr2\tenzcat\trestriction_enzyme_cleavage_junction\t2\t2\t.\t+\t.\tName=Zeta\n"
            "chr2\tenzcat\trestriction_enzyme_recognition_site\t2\t5\t.\t+\t.\t"
            "ID=site1;Name=Four;cut=5;bottom_cut=1;ends=3'GAAT\n"
            "chr2\tenzcat\trestriction_enzyme_recognition_site\t2\t7\t.\t+\t.\t"
            "ID=site2;Name=Zeta;cut=2;bottom_cut=6;ends=5'AATT\n"
            "chr2\tenzcat\trestriction_enzyme_recognition_site\t2\t7\t.\t+\t.\t"
            "ID=site3;Name=Alpha;cut=4;bottom_cut=4;ends=blunt\n"
            "chr2\tenzcat\trestriction_enzyme_cleavage_junction\t4\t4\t.\t+\t.\tName=Alpha\n"
            "chr2\tenzcat\trestriction_enzyme_cleavage_junction\t4\t4\t.\t-\t.\tName=Alpha\n"
            "chr2\tenzcat\trestriction_enzyme_recognition_site\t4\t7\t.\t-\t.\tID=site4;Name=Four\n"
            "chr2\tenzcat\trestriction_enzyme_cleavage_junction\t5\t5\t.\t+\t.\tName=Four\n"
            "chr2\tenzcat\trestriction_enzyme_cleavage_junction\t6\t6\t.\t-\t.\tName=Zeta\n"
            "##sequence-region chr1 1 9\n"
            "chr1\tenzcat\trestriction_enzyme_cleavage_junction\t1\t1\t.\t-\t.\tName=Four\n"
            "chr1\tenzcat\trestriction_enzyme_recognition_site\t2\t5\t.\t-\t.\t"
            "ID=site5;Name=Four;cut=5;bottom_cut=1;ends=3'ATTC\n"
            "chr1\tenzcat\trestriction_enzyme_cleavage_junction\t5\t5\t.\t+\t.\tName=Four\n");
}

// GFF3 percent-encodes what its columns reserve: in a sequence's name all but letters, digits
// and .:^*$@!+_?-|; in a value ; = & , % and control characters. BED and GFF3 take a name's
// first word, as FASTA's header gives it, and a plain file's name up to its first blank.
TEST_F(Map, TrackNamesAreFirstWordsAndGff3EscapesThem) {
  files_.SetFile("lab.enz", Line("A;b=c,d&e%", "G/AATTC"));
  files_.SetFile("s.fa", ">chr#1=x|y\tmore\nGAATTC\n");
  ASSERT_EQ(Run({"--format", "gff3", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_EQ(Out(),
            "##gff-version 3\n##sequence-region chr%231%3Dx|y 1 6\n"
            "chr%231%3Dx|y\tenzcat\trestriction_enzyme_cleavage_junction\t1\t1\t.\t+\t.\t"
            "Name=A%3Bb%3Dc%2Cd%26e%25\n"
            "chr%231%3Dx|y\tenzcat\trestriction_enzyme_recognition_site\t1\t6\t.\t+\t.\t"
            "ID=site1;Name=A%3Bb%3Dc%2Cd%26e%25;cut=1;bottom_cut=5;ends=5'AATT\n"
            "chr%231%3Dx|y\tenzcat\trestriction_enzyme_cleavage_junction\t5\t5\t.\t-\t.\t"
            "Name=A%3Bb%3Dc%2Cd%26e%25\n");
  files_.SetFile("my plasmid.txt", "AAGAATTC\n");
  ASSERT_EQ(Run({"--format", "bed", "lab.enz", "my plasmid.txt"}), 0) << Err();
  EXPECT_EQ(Out(), "my\t2\t8\tA;b=c,d&e%\t0\t+\n");
}

// A record whose header begins with a blank has no first word to name it, and a second record of
// a name would be one sequence to a reader: each refused, named, and the records after it mapped.
TEST_F(Map, TrackOfARecordWithoutANameOrOfANameAgainIsRefused) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  files_.SetFile("s.fa",
                 "> blank first\nGAATTC\n>chr1\nGAATTC\n>chr1 again\nAGAATTC\n>chr2\nGAATTC\n");
  for (const std::string format : {"bed", "gff3"}) {
    EXPECT_EQ(Run({"--format", format, "lab.enz", "s.fa"}), 2);
    EXPECT_EQ(Err(),
              "enzcat: s.fa: a record without a name (its header begins with a blank): every "
              "line of " +
                  std::string(format == "bed" ? "BED" : "GFF3") +
                  " names its sequence; give the header a first word\n"
                  "enzcat: s.fa: chr1: a second record of this name: one " +
                  (format == "bed" ? "BED" : "GFF3") +
                  " file names each sequence once (map the files one at a time, or rename it)\n");
    if (format == "bed") {
      EXPECT_EQ(Out(), "chr1\t0\t6\tEcoRI\t0\t+\nchr2\t0\t6\tEcoRI\t0\t+\n");
    }
  }
}

// A record's GFF3 goes out a block of bases at a time: blocks of a base (0) or a few give what one
// block gives, cuts outside their sites, of two pairs, made twice and round the origin included.
TEST_F(Map, Gff3InBlocksIsTheWholeRecordsFeatures) {
  files_.SetFile("lab.withrefm",
                 Withrefm(RebaseEnzyme("EcoRI", "G^AATTC") + RebaseEnzyme("BsaI", "GGTCTC(1/5)") +
                          RebaseEnzyme("BaeI", "(10/15)ACNNNNGTAYC(12/7)") +
                          RebaseEnzyme("GdiII", "CGGCCR(-5/-1)") +
                          RebaseEnzyme("SdeAI", "CAGRAG(21/19)") + RebaseEnzyme("AluI", "AG^CT")));
  const std::string bases = RandomBases(6000, 53);
  // Sites across the origin, cuts of sites near it on its other side, and SdeAI's site on the
  // bottom strand, cut furthest before its first base.
  files_.SetFile("s.fa", ">circle\nAATTCGGTCTCAA" + bases.substr(0, 3000) + "CTCCTG" +
                             bases.substr(3000) + "ACAAAAGTACCAGAGACCG\n");
  MapOptions options;
  options.enzymes.path = "lab.withrefm";
  options.sequences = {"s.fa"};
  options.gff3 = true;
  options.topology = MapOptions::Topology::Circular;
  ASSERT_EQ(RunMap(Io(), options), 0) << Err();
  const std::string whole = Out();
  ASSERT_GT(std::count(whole.begin(), whole.end(), '\n'), 100);
  ASSERT_NE(whole.find("\t6038\t6043\t.\t+\t.\tID="), std::string::npos) << whole;
  for (const std::size_t features : {std::size_t{0}, std::size_t{7}, std::size_t{300}}) {
    options.gff3BlockFeatures = features;
    EXPECT_EQ(RunMap(Io(), options), 0) << Err();
    EXPECT_EQ(Out(), whole) << features << " features a block";
  }
}

// Filters choose the enzymes as for the TSV; options that make no sites are refused.
TEST_F(Map, TrackFormatsTakeTheFiltersAndRefuseFragments) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC") + Line("Taq1", "T/CGA"));
  files_.SetFile("s.fa", ">s\nGAATTCTCGATCGA\n");
  ASSERT_EQ(Run({"--format", "bed", "--cuts", "2", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_EQ(Out(), "s\t6\t10\tTaq1\t0\t+\ns\t10\t14\tTaq1\t0\t+\n");
  for (const std::string format : {"bed", "gff3"}) {
    for (const std::vector<std::string>& option : {std::vector<std::string>{"--fragments"},
                                                   {"--digest", "EcoRI"},
                                                   {"--picture"},
                                                   {"--order", "position"}}) {
      // With --digest, BED writes the digest's fragments (map_fragments_test.cpp).
      if (format == "bed" && option[0] == "--digest") continue;
      std::vector<std::string> arguments{"--format", format};
      arguments.insert(arguments.end(), option.begin(), option.end());
      arguments.insert(arguments.end(), {"lab.enz", "s.fa"});
      EXPECT_EQ(Run(arguments), 2) << format << " " << option[0];
      EXPECT_EQ(Out(), "");
    }
  }
}

}  // namespace
}  // namespace enzsplit::enzcat
