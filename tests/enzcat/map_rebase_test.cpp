// enzcat map with REBASE's enzymes: withrefm and EMBOSS's files as the enzymes, each enzyme's
// cuts as REBASE gives them, suppliers and methylation, the ends a cut leaves and which ligate,
// and a catalogue's enzymes given REBASE's cuts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enzyme/catalogue_notation.h"
#include "rebase/rebase_site.h"
#include "sitesearch/cuts.h"
#include "tests/enzcat/map_fixture.h"

namespace enzsplit::enzcat {
namespace {

struct EndsCase {
  const char* name;
  std::string site;  // REBASE's notation, or a catalogue's with `catalogue`
  std::string ends;
  bool catalogue = false;
};

class SiteEnds : public ::testing::TestWithParam<EndsCase> {};

TEST_P(SiteEnds, AreTheOverhangBetweenTheTwoCuts) {
  const EndsCase& c = GetParam();
  std::string reason;
  std::vector<EnzymeSite> sites;
  if (c.catalogue) {
    sites.push_back(*ReadCatalogueSite(c.site).site);
  } else {
    const SiteReading reading = ReadRebaseSite(c.site);
    sites = reading.sites;
    reason = reading.reason;
  }
  ASSERT_EQ(sites.size(), 1u) << reason;
  std::string ends;
  for (std::size_t k = 0; k < sites[0].pairCount; ++k) {
    if (k > 0) ends += ',';
    ends += EndsOfPair(sites[0], sites[0].pairs[k]);
  }
  EXPECT_EQ(ends, c.ends);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SiteEnds,
    ::testing::Values(EndsCase{"BamHI", "G^GATCC", "5'GATC"}, EndsCase{"PstI", "CTGCA^G", "3'TGCA"},
                      EndsCase{"EcoRV", "GAT^ATC", "blunt"},
                      EndsCase{"CatalogueSlash", "G/GATCC", "5'GATC", true},
                      // Outside the site the overhang's bases are any: N.
                      EndsCase{"BsaI", "GGTCTC(1/5)", "5'NNNN"},
                      EndsCase{"BglI", "GCCNNNN^NGGC", "3'NNN"},
                      EndsCase{"TspRI", "CASTGNN^", "3'NNCASTGNN"},
                      EndsCase{"BaeI", "(10/15)ACNNNNGTAYC(12/7)", "3'NNNNN,3'NNNNN"},
                      EndsCase{"NoCut", "GGATC", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A site whose notation does not read is refused alike by import and by map, each naming the
// record, since both take the one reading the reader made of it.
struct RefusedCase {
  const char* name;
  const char* site;
  const char* reason;
};

class RefusedNotation : public Map, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedNotation, IsRefusedByImportAndMapAlikeNamingTheRecord) {
  const RefusedCase& c = GetParam();
  files_.SetFile("rebase.txt",
                 Withrefm(RebaseEnzyme("OddI", c.site) + RebaseEnzyme("EcoRI", "G^AATTC")));
  files_.SetFile("s.fa", ">s\nAAGAATTCAAGGTCTCAAAAAAAGATCAA\n");
  EXPECT_EQ(RunEnzcat(Io(), {"import", "rebase.txt"}), 0);
  EXPECT_EQ(Out(), Line("EcoRI", "G/AATTC"));
  EXPECT_EQ(Err(), std::string("rebase.txt:8: OddI skipped: ") + c.reason + "\n");
  EXPECT_EQ(Run({"--format", "tsv", "rebase.txt", "s.fa"}), 1);
  EXPECT_EQ(Err(), std::string("rebase.txt:10: OddI left out: ") + c.reason + "\n");
  EXPECT_EQ(Out(),
            "sequence\tenzyme\tsite_start\tstrand\tcut\tbottom_cut\tends\n"
            "s\tEcoRI\t3\t+\t3\t7\t5'AATT\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedNotation,
    ::testing::Values(
        RefusedCase{"SignAndBlank", "GGTCTC(+1/ 5)",
                    "a cut in parentheses that is not (N/N) before or after the site"},
        RefusedCase{"NoNumber", "(/5)GATC",
                    "a cut in parentheses that is not (N/N) before or after the site"},
        RefusedCase{"PastALong", "GATC(99999999999999999999/1)",
                    "a cut in parentheses that is not (N/N) before or after the site"},
        RefusedCase{"Far", "GATC(10001/1)", "a cut farther than 10000 bases from the site"},
        RefusedCase{"CaretAndParentheses", "G^AATTC(1/5)",
                    "both a cut mark (^) and a cut in parentheses"},
        RefusedCase{"TwoCarets", "G^AA^TTC", "more than one cut mark (^)"}),
    [](const auto& info) { return std::string(info.param.name); });

class MapRebase : public Map {
 protected:
  void SetEmbossFixtures() {
    for (const char* name : {"same.withrefm", "embossre.enz", "embossre.ref", "embossre.sup"}) {
      files_.SetFile(name, testing::ReadFile(std::string(ENZSPLIT_FIXTURES "/emboss/") + name));
    }
  }
};

TEST_F(MapRebase, ReadsWithrefmAndEmbossFilesAlikeEveryCutAsTheyGiveIt) {
  SetEmbossFixtures();
  // BaeI's site with room for its cuts on both sides; BsaI's, MmeI's and NlaIII's; then the two
  // sites of TwoSitesI, whose cut is not known.
  files_.SetFile("s.fa", ">s\n" + std::string(20, 'A') + "ACAAAAGTATC" + std::string(20, 'A') +
                             "GGTCTCAAAAAAAATCCAACAAAAAAAAAAAAAAAAAAAAAAAACATGAAGGATCAA\n");
  EXPECT_EQ(Run({"--format", "tsv", "same.withrefm", "s.fa"}), 0) << Err();
  const std::string fromWithrefm = Out();
  EXPECT_EQ(fromWithrefm,
            "sequence\tenzyme\tsite_start\tstrand\tcut\tbottom_cut\tends\n"
            "s\tBaeI\t21\t+\t10\t5\t3'AAAAA\n"
            "s\tBaeI\t21\t+\t43\t38\t3'AAAAA\n"
            "s\tBsaI\t52\t+\t58\t62\t5'AAAA\n"
            "s\tMmeI\t66\t+\t91\t89\t3'AA\n"
            "s\tNlaIII\t96\t+\t99\t95\t3'CATG\n"
            "s\tTwoSitesI\t102\t+\t-\t-\t-\n"
            "s\tTwoSitesI\t103\t+\t-\t-\t-\n");
  EXPECT_EQ(Run({"--format", "tsv", "embossre.enz", "s.fa"}), 0) << Err();
  EXPECT_EQ(Out(), fromWithrefm);
}

TEST_F(MapRebase, TellsAWithrefmFileByItsTaggedLinesWhateverItsHeaderSays) {
  files_.SetFile("rebase.txt",
                 "A header of another wording\n\n" + RebaseEnzyme("EcoRI", "G^AATTC"));
  files_.SetFile("s.fa", ">s\nAAGAATTCAA\n");
  EXPECT_EQ(Run({"--format", "tsv", "rebase.txt", "s.fa"}), 0) << Err();
  EXPECT_EQ(Out(),
            "sequence\tenzyme\tsite_start\tstrand\tcut\tbottom_cut\tends\n"
            "s\tEcoRI\t3\t+\t3\t7\t5'AATT\n");
}

TEST_F(MapRebase, TakesSuppliersAndMethylationFromTheFilesBesideEmbossPatternFile) {
  // EcoRI's entry: its organism, isoschizomers, methylation 3(6), then its source.
  SetEmbossFixtures();
  files_.SetFile("s.fa", ">s\nAAGAATTCAA\n");
  EXPECT_EQ(Run({"--cuts", "1", "embossre.enz", "s.fa"}), 0) << Err();
  EXPECT_NE(Out().find("EcoRI                    G^AATTC          5'AATT      1  3\n"
                       "                          sold by BNR; methylation 3(6)\n"),
            std::string::npos)
      << Out();
  EXPECT_NE(Out().find("Suppliers:\n  B  Example Supplies One\n  N  Example Supplies Two\n"
                       "  R  Example Supplies Three\n"),
            std::string::npos)
      << Out();
}

TEST_F(MapRebase, ShowsEndsSuppliersAndMethylationAndTakesTheEnzymesSoldAsAsked) {
  files_.SetFile(
      "rebase.txt",
      Withrefm(RebaseEnzyme("BamHI", "G^GATCC", "BN", "5(4)") +
               RebaseEnzyme("BclI", "T^GATCA", "") + RebaseEnzyme("BglII", "A^GATCT", "N") +
               RebaseEnzyme("EcoRV", "GAT^ATC", "B") + RebaseEnzyme("PvuII", "CAG^CTG", "N") +
               RebaseEnzyme("CjeNIII", "?", "")));
  files_.SetFile("s.fa", ">s\nAGGATCCATGATCAAAGATCTAGATATCACAGCTGA\n");
  EXPECT_EQ(Run({"rebase.txt", "s.fa"}), 0) << Err();
  EXPECT_EQ(Out(),
            "s: 36 bp, linear, 0 ambiguous bases\n"
            "BamHI                    G^GATCC 5'GATC     1  2\n"
            "                          sold by BN; methylation 5(4)\n"
            "BclI                     T^GATCA 5'GATC     1  9\n"
            "                          sold by none\n"
            "BglII                    A^GATCT 5'GATC     1  16\n"
            "                          sold by N\n"
            "EcoRV                    GAT^ATC blunt      1  25\n"
            "                          sold by B\n"
            "PvuII                    CAG^CTG blunt      1  32\n"
            "                          sold by N\n"
            "Cut once (5): BamHI, BclI, BglII, EcoRV, PvuII\n"
            "No site (0): none\n"
            "Compatible ends (2):\n"
            "  5'GATC: BamHI, BclI, BglII\n"
            "  blunt: EcoRV, PvuII\n"
            "Suppliers:\n"
            "  B  Example Supplies One\n"
            "  N  Example Supplies Two\n"
            "\n");
  const auto names = [&] {
    std::string shown;
    const std::string out = Out();
    for (std::size_t at = out.find("\n"); at != std::string::npos; at = out.find("\n", at + 1)) {
      const std::size_t end = out.find(' ', at + 1);
      if (end != std::string::npos && at + 1 < out.size() && out[at + 1] != ' ' &&
          out.compare(end, 3, "   ") == 0) {
        shown += out.substr(at + 1, end - at - 1) + " ";
      }
    }
    return shown;
  };
  EXPECT_EQ(Run({"--commercial", "rebase.txt", "s.fa"}), 0) << Err();
  EXPECT_EQ(names(), "BamHI BglII EcoRV PvuII ");
  EXPECT_EQ(Run({"--supplier", "B", "rebase.txt", "s.fa"}), 0) << Err();
  EXPECT_EQ(names(), "BamHI EcoRV ");
  // BamHI is sold by N too; only the supplier asked for is named.
  EXPECT_NE(Out().find("\nSuppliers:\n  B  Example Supplies One\n\n"), std::string::npos) << Out();
}

TEST_F(MapRebase, TakesEverySiteOfANameThatRebaseGivesTwoRecords) {
  // TaqII: two records, two sites; each cuts once here.
  files_.SetFile("rebase.txt", Withrefm(RebaseEnzyme("TaqII", "GACCGA(11/9)") +
                                        RebaseEnzyme("TaqII", "CACCCA(11/9)")));
  files_.SetFile("s.fa", ">s\n" + std::string(5, 'T') + "GACCGA" + std::string(30, 'T') + "CACCCA" +
                             std::string(20, 'T') + "\n");
  EXPECT_EQ(Run({"--format", "tsv", "rebase.txt", "s.fa"}), 0) << Err();
  EXPECT_EQ(Out(),
            "sequence\tenzyme\tsite_start\tstrand\tcut\tbottom_cut\tends\n"
            "s\tTaqII\t6\t+\t22\t20\t3'TT\n"
            "s\tTaqII\t42\t+\t58\t56\t3'TT\n");
}

TEST_F(MapRebase, CountsAnEnzymeWithManySitesThatCutNothingNearAnEnd) {
  // A one-base site cut eleven bases on: the nine sites (G, the bottom strand's C) at the start
  // of the linear sequence and the twelve at its end make no break, the one in the middle makes
  // the only one. --cuts 1 keeps no more hits than it needs, and must not count those 21.
  files_.SetFile("rebase.txt", Withrefm(RebaseEnzyme("FarI", "C(11/9)")));
  files_.SetFile("s.fa", ">s\n" + std::string(9, 'G') + std::string(21, 'A') + "C" +
                             std::string(38, 'A') + std::string(12, 'C') + "\n");
  EXPECT_EQ(Run({"--cuts", "1", "rebase.txt", "s.fa"}), 0) << Err();
  EXPECT_NE(Out().find("\nCut once (1): FarI\n"), std::string::npos) << Out();
}

TEST_F(MapRebase, GivesACataloguesEnzymesTheCutsRebaseGivesThem) {
  files_.SetFile("rebase.txt", Withrefm(RebaseEnzyme("BsaI", "GGTCTC(1/5)") +
                                        RebaseEnzyme("BamHI", "G^GATCC", "BN") +
                                        RebaseEnzyme("EcoRI", "G^AATTC")));
  // BsaI as import writes it, without the cut outside its site; BamHI's cut typed wrong; a name
  // REBASE lacks.
  files_.SetFile("lab.enz", Line("Bsa1", "GGTCTC") + Line("BamHI", "GGATC/C") +
                                Line("EcoR1", "G/AATTC") + Line("Zzz1", "GACGC/"));
  files_.SetFile("s.fa", ">s\nAAGGTCTCAAAAAAAGGATCCAAGAATTCAAGACGCAA\n");
  EXPECT_EQ(Run({"--format", "tsv", "--rebase", "rebase.txt", "lab.enz", "s.fa"}), 1);
  EXPECT_EQ(Err(),
            "lab.enz:2: BamHI: the cut differs from REBASE: REBASE has G^GATCC, here G/GATCC; "
            "this line has GGATC/C; REBASE's record is used\n"
            "lab.enz:4: Zzz1 is not in rebase.txt; its line is used\n");
  EXPECT_EQ(Out(),
            "sequence\tenzyme\tsite_start\tstrand\tcut\tbottom_cut\tends\n"
            "s\tBsa1\t3\t+\t9\t13\t5'AAAA\n"
            "s\tBamHI\t16\t+\t16\t20\t5'GATC\n"
            "s\tEcoR1\t24\t+\t24\t28\t5'AATT\n"
            "s\tZzz1\t32\t+\t36\t31\t3'GACGC\n");
  // The lab's names choose the enzymes; REBASE's suppliers choose among them.
  EXPECT_EQ(
      Run({"--supplier", "B", "--format", "tsv", "--rebase", "rebase.txt", "lab.enz", "s.fa"}), 1);
  EXPECT_EQ(Out(),
            "sequence\tenzyme\tsite_start\tstrand\tcut\tbottom_cut\tends\n"
            "s\tBamHI\t16\t+\t16\t20\t5'GATC\n");
}

// A names list with --rebase: its names choose REBASE's enzymes, as import --names chooses
// them; a name REBASE lacks, or one listed again, is told and left out.
TEST_F(MapRebase, GivesANamesListsEnzymesTheSitesRebaseGivesThem) {
  files_.SetFile("rebase.txt", Withrefm(RebaseEnzyme("BsaI", "GGTCTC(1/5)") +
                                        RebaseEnzyme("BamHI", "G^GATCC", "BN") +
                                        RebaseEnzyme("EcoRI", "G^AATTC")));
  files_.SetFile("freezer.txt", "# our freezer\nBsa1   # Roman one\nBamHI\nZzz1\nBamHI\n");
  files_.SetFile("s.fa", ">s\nAAGGTCTCAAAAAAAGGATCCAAGAATTCAA\n");
  EXPECT_EQ(Run({"--format", "tsv", "--rebase", "rebase.txt", "freezer.txt", "s.fa"}), 1);
  EXPECT_EQ(Err(),
            "freezer.txt:5: BamHI left out: the name appears again (line 3 is used)\n"
            "freezer.txt:4: Zzz1 is not in rebase.txt; left out\n");
  EXPECT_EQ(Out(),
            "sequence\tenzyme\tsite_start\tstrand\tcut\tbottom_cut\tends\n"
            "s\tBsa1\t3\t+\t9\t13\t5'AAAA\n"
            "s\tBamHI\t16\t+\t16\t20\t5'GATC\n");
  // Without --rebase there is no site to map.
  EXPECT_EQ(Run({"freezer.txt", "s.fa"}), 2);
  EXPECT_EQ(Err(),
            "enzcat: freezer.txt is a names list: map takes the sites of its enzymes from --rebase "
            "FILE (REBASE's withrefm file or EMBOSS's pattern file)\n");
}

// A catalogue's slash cuts the other strand at the mirror place. Where REBASE cuts it elsewhere,
// import writes the site without its cut; a line with a slash there (as import once wrote one,
// at REBASE's top-strand cut) is told by check --against and by map --rebase, which maps
// REBASE's cut, as map of REBASE's file does.
struct SlashCase {
  const char* name;
  const char* rebase;    // REBASE's site
  const char* slashed;   // a slash at REBASE's top-strand cut
  const char* imported;  // the site as import writes it
};

class SlashAgainstRebase : public MapRebase, public ::testing::WithParamInterface<SlashCase> {};

TEST_P(SlashAgainstRebase, StandsOnlyWhereItsMirrorIsRebasesCut) {
  const SlashCase& c = GetParam();
  const bool differs = std::string(c.slashed) != c.imported;
  files_.SetFile("rebase.txt", Withrefm(RebaseEnzyme(c.name, c.rebase)));
  ASSERT_EQ(RunEnzcat(Io(), {"import", "rebase.txt"}), 0) << Err();
  EXPECT_EQ(Out(), Line(c.name, c.imported));
  std::string told = Err();  // its lines joined again where the list of names was wrapped
  for (std::size_t at; (at = told.find("\n  ")) != std::string::npos;) {
    told[at] = ' ';
    told.erase(at + 1, 2);
  }
  EXPECT_EQ(told.find("REBASE cuts it elsewhere: " + std::string(c.name)) != std::string::npos,
            differs)
      << Err();
  files_.SetFile("lab.enz", Line(c.name, c.slashed));
  EXPECT_EQ(RunEnzcat(Io(), {"check", "--against", "rebase.txt", "lab.enz"}), differs ? 1 : 0);
  EXPECT_NE(Out().find(differs ? "against REBASE: 0 agree, 1 differs"
                               : "against REBASE: 1 agrees, 0 differ"),
            std::string::npos)
      << Out();
  EXPECT_EQ(Out().find("lab.enz:1:" + std::to_string(25 + std::string(c.slashed).find('/')) +
                       ": this line's slash cuts the other strand at the mirror place, where "
                       "REBASE does not: REBASE has " +
                       c.rebase) != std::string::npos,
            differs)
      << Out();
  std::string bases(c.imported);
  std::erase(bases, '/');
  files_.SetFile("s.fa", ">s\nAAAAAA" + bases + "AAAAAAAA\n");
  EXPECT_EQ(Run({"--format", "tsv", "rebase.txt", "s.fa"}), 0) << Err();
  const std::string rebaseMap = Out();
  EXPECT_EQ(Run({"--format", "tsv", "--rebase", "rebase.txt", "lab.enz", "s.fa"}), differs ? 1 : 0);
  EXPECT_EQ(Out(), rebaseMap);
  EXPECT_EQ(Err().find("REBASE's record is used") != std::string::npos, differs) << Err();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlashAgainstRebase,
    ::testing::Values(SlashCase{"CdiI", "CATCG(-1/-1)", "CATC/G", "CATCG"},  // blunt
                      SlashCase{"BssIMI", "GGGTC(-3/0)", "GG/GTC", "GGGTC"},
                      SlashCase{"ZeroCutI", "GGATG(0/4)", "GGATG/", "GGATG"},
                      SlashCase{"InsideBeforeI", "(-2/0)GATC", "GA/TC", "GATC"},
                      // The bottom cut at the mirror place: the slash says REBASE's pair.
                      SlashCase{"AciI", "CCGC(-3/-1)", "C/CGC", "C/CGC"},
                      SlashCase{"GsaI", "CCCAGC(-1/-5)", "CCCAG/C", "CCCAG/C"}),
    [](const auto& info) { return std::string(info.param.name); });

// A supplier letter the file does not list (a small letter is none) selects nothing: the file's
// suppliers are named, as import names them, from either layout and through --rebase.
struct UnlistedCase {
  const char* name;
  std::vector<std::string> enzymes;  // ENZYMES and the options that choose them
  const char* listing;               // the file whose suppliers are named
};

class UnlistedSupplier : public MapRebase, public ::testing::WithParamInterface<UnlistedCase> {};

TEST_P(UnlistedSupplier, NamesTheFilesSuppliers) {
  SetEmbossFixtures();
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  files_.SetFile("s.fa", ">s\nAAGAATTCAA\n");
  for (const char* letters : {"Z", "b"}) {
    std::vector<std::string> arguments = {"--supplier", letters};
    arguments.insert(arguments.end(), GetParam().enzymes.begin(), GetParam().enzymes.end());
    arguments.push_back("s.fa");
    EXPECT_EQ(Run(arguments), 2);
    EXPECT_EQ(Err(), std::string("enzcat: ") + GetParam().listing + " lists no supplier " +
                         letters +
                         "; its suppliers are:\n"
                         "  B  Example Supplies One\n  N  Example Supplies Two\n"
                         "  R  Example Supplies Three\n"
                         "enzcat: " +
                         GetParam().enzymes.back() + ": no enzyme to map\n");
    EXPECT_EQ(Out(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnlistedSupplier,
    ::testing::Values(UnlistedCase{"Withrefm", {"same.withrefm"}, "same.withrefm"},
                      UnlistedCase{"Emboss", {"embossre.enz"}, "embossre.enz"},
                      UnlistedCase{"CatalogueWithRebase",
                                   {"--rebase", "embossre.enz", "lab.enz"},
                                   "embossre.enz"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapRebase, RefusesSitesWhoseSearchWouldTakeMoreMemoryThanItsBound) {
  // A site of N's alone stands for every string of eight bases, 65,536 entries, one of B's (C, G
  // or T) for 6,561 on each strand: 241 of each are past the bound.
  std::string records;
  for (int length = 9; length < 250; ++length) {
    const std::string digits = std::to_string(length);
    records += RebaseEnzyme('N' + digits + 'I', std::string(length, 'N'));
    records += RebaseEnzyme('B' + digits + 'I', std::string(length, 'B'));
  }
  files_.SetFile("rebase.txt", Withrefm(records));
  files_.SetFile("s.fa", ">s\nACGT\n");
  EXPECT_EQ(Run({"rebase.txt", "s.fa"}), 2);
  EXPECT_EQ(Err(),
            "enzcat: rebase.txt: more than 100000 sites, or sites whose search needs more than "
            "16777216 table entries (some 800 MiB); map takes at most that many\n");
  EXPECT_EQ(Out(), "");
  // A site longer than the reader keeps is named and left out, not mapped as its start.
  files_.SetFile("rebase.txt", Withrefm(RebaseEnzyme("LongI", std::string(300, 'A')) +
                                        RebaseEnzyme("EcoRI", "G^AATTC")));
  EXPECT_EQ(Run({"--format", "tsv", "rebase.txt", "s.fa"}), 1);
  EXPECT_EQ(Err().find("rebase.txt:10: LongI left out: a site of 300 characters, longer than "), 0u)
      << Err();
}

// With REBASE's file as ENZYMES, --digest shows the digests alone: its thousands of enzymes would
// bury them. An option that asks for the sites brings the listing back, after the digests; so
// does a catalogue that --rebase gives its cuts, whose enzymes a lab chose.
struct DigestAloneCase {
  const char* name;
  std::vector<std::string> options;
  bool listed;  // the enzymes' listing and the summaries follow the digest
};

class DigestsWithRebase : public MapRebase,
                          public ::testing::WithParamInterface<DigestAloneCase> {};

TEST_P(DigestsWithRebase, AreAloneUnlessTheSitesAreAskedFor) {
  const DigestAloneCase& c = GetParam();
  files_.SetFile("rebase.txt",
                 Withrefm(RebaseEnzyme("EcoRI", "G^AATTC") + RebaseEnzyme("BamHI", "G^GATCC", "B") +
                          RebaseEnzyme("HindIII", "A^AGCTT")));
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC") + Line("HindIII", "A/AGCTT"));
  files_.SetFile("s.fa", ">s\nAAGAATTCAAGGATCCAAAAGCTTAA\n");
  std::vector<std::string> arguments = c.options;
  arguments.insert(arguments.end(), {"--digest", "EcoRI,HindIII", "s.fa"});
  EXPECT_EQ(Run(arguments), 0) << Err();
  const std::string digest =
      "s: 26 bp, linear, 0 ambiguous bases\n"
      "Digest with EcoRI, HindIII: 3 fragments\n"
      "        16 bp  bases 4-19, EcoRI to HindIII\n"
      "         7 bp  bases 20-26, HindIII to end\n"
      "         3 bp  bases 1-3, start to EcoRI\n";
  if (!c.listed) {
    EXPECT_EQ(Out(), digest + "\n");
    return;
  }
  EXPECT_EQ(Out().substr(0, digest.size()), digest) << Out();
  EXPECT_NE(Out().find("\nEcoRI                    G^AATTC"), std::string::npos) << Out();
  EXPECT_NE(Out().find("\nCompatible ends"), std::string::npos) << Out();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DigestsWithRebase,
    ::testing::Values(
        DigestAloneCase{"Alone", {"rebase.txt"}, false},
        DigestAloneCase{"AloneOfTheCommercial", {"--commercial", "rebase.txt"}, false},
        DigestAloneCase{"WithCuts", {"--cuts", "1", "rebase.txt"}, true},
        DigestAloneCase{"WithWithin", {"--within", "1-26", "rebase.txt"}, true},
        DigestAloneCase{"WithCutting", {"--cutting", "1-10", "rebase.txt"}, true},
        DigestAloneCase{"WithEnds", {"--ends", "5'", "rebase.txt"}, true},
        DigestAloneCase{"WithPicture", {"--picture", "rebase.txt"}, true},
        DigestAloneCase{"WithFragments", {"--fragments", "rebase.txt"}, true},
        DigestAloneCase{"WithOrder", {"--order", "catalogue", "rebase.txt"}, true},
        // A catalogue with REBASE's cuts: the lab's own enzymes, listed.
        DigestAloneCase{"ACatalogueWithRebasesCuts", {"--rebase", "rebase.txt", "lab.enz"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapRebase, RefusesWhatNeedsACutOrSuppliersItHasNot) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC") + Line("Bare", "GGATC"));
  files_.SetFile("s.fa", ">s\nAAGAATTCAAGGATCAA\n");
  EXPECT_EQ(Run({"--digest", "EcoRI,Bare", "lab.enz", "s.fa"}), 2);
  EXPECT_EQ(Err(),
            "enzcat: --digest: the cut of Bare is not known (lab.enz gives its site alone): it "
            "cannot be in a digest\n");
  EXPECT_EQ(Run({"--commercial", "lab.enz", "s.fa"}), 2);
  EXPECT_EQ(Err(),
            "enzcat: --commercial and --supplier need REBASE's suppliers: give a REBASE file as "
            "the enzymes, or --rebase FILE with lab.enz\n");
  files_.SetFile("rebase.txt", Withrefm(RebaseEnzyme("EcoRI", "G^AATTC")));
  EXPECT_EQ(Run({"--rebase", "rebase.txt", "rebase.txt", "s.fa"}), 2);
  EXPECT_EQ(Err(),
            "enzcat: rebase.txt is REBASE's withrefm file: --rebase goes with a catalogue or a "
            "names list\n");
  EXPECT_EQ(Out(), "");
}

}  // namespace
}  // namespace enzsplit::enzcat
