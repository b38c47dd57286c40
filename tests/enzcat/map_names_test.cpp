// enzcat map's enzymes by name: --enzymes NAME,... and @FILE choosing among ENZYMES, and
// --digest's names, each found on the file's own spellings as import --names finds a list's
// names; an unknown name refused with the closest ones; and only the enzymes asked for read
// when the output needs no others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/enzcat/map_fixture.h"

namespace enzsplit::enzcat {
namespace {

// A record with one site of each enzyme below, in this order.
constexpr const char* kRecord =
    ">s\nGAATTCAAAAGCTTAAACCATGGAAACATATGAAAGGATCCAAACGTCTCAAAGGTCTCA\n";

// A catalogue that writes the lab's spellings: variants, digits, two entries of one enzyme.
std::string LabCatalogue() {
  // The entries differ from the usual names on purpose. EcoRI and EcoRI-HF share a site, so either
  // name fits both; BamHI has two variants but no plain entry; Hind3 is written with a digit.
  // BsmBI-v2 has no slash in its site, which makes it the enzyme whose cut is not known. Adding a
  // plain BamHI or NcoI here would change which entry several cases expect.
  return Line("EcoRI", "G/AATTC") + Line("EcoRI-HF", "G/AATTC") + Line("Hind3", "A/AGCTT") +
         Line("NcoI-HF", "C/CATGG") + Line("NdeI", "CA/TATG") + Line("BamHI-HF", "G/GATCC") +
         Line("BamHI-HFv2", "G/GATCC") + Line("BsmBI-v2", "CGTCTC");
}

// The same enzymes under REBASE's plain names, each sold by supplier N except NotSoldI, whose
// supplier field is empty; that is what --commercial leaves out. BsaI is here and not in
// LabCatalogue, so a case that names it needs rebase set.
std::string LabRebase() {
  return Withrefm(RebaseEnzyme("BamHI", "G^GATCC") + RebaseEnzyme("BsaI", "GGTCTC(1/5)") +
                  RebaseEnzyme("BsmBI", "CGTCTC(1/5)") + RebaseEnzyme("EcoRI", "G^AATTC") +
                  RebaseEnzyme("HindIII", "A^AGCTT") + RebaseEnzyme("NcoI", "C^CATGG") +
                  RebaseEnzyme("NdeI", "CA^TATG") + RebaseEnzyme("NotSoldI", "GGATCC", ""));
}

// One run of map and all it must say. In these cases status 0 may still come with a note on how a
// name was taken, 1 means a name was dropped and the rest mapped, and 2 means the run was refused,
// so enzymes is empty.
struct NamesCase {
  const char* label;
  bool rebase;  // ENZYMES is LabRebase(), else LabCatalogue()
  std::vector<std::string> options;
  int status;
  // With --digest the second column is the digest and there is a line for each fragment: EcoRI
  // cuts kRecord once, after base 1, which gives fragments 1-1 and 2-60 and so "EcoRI EcoRI ".
  // With --enzymes alone there is a line for each break, so one site gives the name once.
  std::string enzymes;  // the second column of each TSV line, in turn, each followed by a blank
  std::string err;
};

class MapNames : public Map, public ::testing::WithParamInterface<NamesCase> {};

TEST_P(MapNames, FindTheEntryTheNameMeans) {
  const NamesCase& c = GetParam();
  files_.SetFile("lab.enz", c.rebase ? LabRebase() : LabCatalogue());
  files_.SetFile("s.fa", kRecord);
  std::vector<std::string> arguments = c.options;
  // These follow the case's own options so that ENZYMES and SEQUENCE come last. The linear
  // topology is fixed because the expected names count on one cut making two fragments.
  for (const char* more : {"--format", "tsv", "--linear", "lab.enz", "s.fa"}) {
    arguments.push_back(more);
  }
  EXPECT_EQ(Run(arguments), c.status) << Err();
  // Compared whole, even when the run succeeds: an empty err means that the name had to be taken
  // without a word, as HindIII is for Hind3, while hindIII, which differs in case too, must be
  // reported.
  EXPECT_EQ(Err(), c.err);
  std::string enzymes;
  const std::string out = Out();
  // Here line is the index of the newline before the line to be read. The first one found ends the
  // header, which is thereby skipped, and the last one in the output has nothing after it and ends
  // the loop. Empty output has no newline, so enzymes stays empty.
  for (std::size_t line = out.find('\n'); line != std::string::npos && line + 1 < out.size();
       line = out.find('\n', line + 1)) {
    // The first tab after the newline closes the sequence column, so the name runs from the next
    // character to the following tab: "s\tNdeI\t27" yields NdeI.
    const std::size_t from = out.find('\t', line) + 1;
    enzymes += out.substr(from, out.find('\t', from) - from) + ' ';
  }
  EXPECT_EQ(enzymes, c.enzymes);
}

// Ncol in these cases ends in a lower-case L, not a capital I, so it is a misspelling to be
// refused with a suggestion and not a variant to be accepted. NdeI,EcoR1 must come out in that
// order although EcoRI's site, at base 1, lies before NdeI's at 27. BsaI's site is bases 54-59 of
// 60, so its top cut falls after the last base and its bottom cut beyond the end, yet its line is
// still expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapNames,
    ::testing::Values(
        // The exact spelling first, and the other entry it fits named.
        NamesCase{"DigestExactOfTwo",
                  false,
                  {"--digest", "EcoRI"},
                  0,
                  "EcoRI EcoRI ",
                  "enzcat: --digest: EcoRI taken as EcoRI (EcoRI-HF in lab.enz fits too)\n"},
        NamesCase{"DigestVariantOfTwo",
                  false,
                  {"--digest", "EcoRI-HF"},
                  0,
                  "EcoRI-HF EcoRI-HF ",
                  "enzcat: --digest: EcoRI-HF taken as EcoRI-HF (EcoRI in lab.enz fits too)\n"},
        NamesCase{"DigestCaseAndNumeral",
                  false,
                  {"--digest", "hindIII"},
                  0,
                  "Hind3 Hind3 ",
                  "enzcat: --digest: hindIII taken as Hind3\n"},
        NamesCase{"DigestNumeral", false, {"--digest", "HindIII"}, 0, "Hind3 Hind3 ", ""},
        NamesCase{"DigestFindsTheVariant",
                  false,
                  {"--digest", "NcoI"},
                  0,
                  "NcoI-HF NcoI-HF ",
                  "enzcat: --digest: NcoI taken as NcoI-HF\n"},
        // Two variants and no exact spelling: the first entry, and the other named.
        NamesCase{"DigestOfTwoVariants",
                  false,
                  {"--digest", "BamHI"},
                  0,
                  "BamHI-HF BamHI-HF ",
                  "enzcat: --digest: BamHI taken as BamHI-HF (BamHI-HFv2 in lab.enz fits too)\n"},
        NamesCase{"DigestCloseToAVariant",
                  false,
                  {"--digest", "Ncol"},
                  2,
                  "",
                  "enzcat: --digest: Ncol is not in lab.enz; did you mean NcoI-HF?\n"},
        NamesCase{"EnzymesInTheOrderAsked",
                  false,
                  {"--enzymes", "NdeI,EcoR1"},
                  0,
                  "NdeI EcoRI ",
                  "enzcat: --enzymes: EcoR1 taken as EcoRI (EcoRI-HF in lab.enz fits too)\n"},
        NamesCase{"EnzymesCutNotKnown",
                  false,
                  {"--enzymes", "bsmbi"},
                  0,
                  "BsmBI-v2 ",
                  "enzcat: --enzymes: bsmbi taken as BsmBI-v2\n"},
        NamesCase{"EnzymesUnknown",
                  false,
                  {"--enzymes", "NdeI,Xyz"},
                  2,
                  "",
                  "enzcat: --enzymes: Xyz is not in lab.enz; give a name it holds\n"},
        // REBASE's records, under REBASE's names.
        NamesCase{"RebaseVariantAndDigit",
                  true,
                  {"--enzymes", "EcoR1,BsaI-HFv2"},
                  0,
                  "EcoRI BsaI ",
                  "enzcat: --enzymes: BsaI-HFv2 taken as BsaI\n"},
        NamesCase{"RebaseCaseAndVersion",
                  true,
                  {"--enzymes", "bsmbi-v2"},
                  0,
                  "BsmBI ",
                  "enzcat: --enzymes: bsmbi-v2 taken as BsmBI\n"},
        NamesCase{"RebaseNotTheCloseOne", true, {"--enzymes", "NcoI"}, 0, "NcoI ", ""},
        NamesCase{"RebaseUnknown",
                  true,
                  {"--enzymes", "Ncol,HindIII"},
                  2,
                  "",
                  "enzcat: --enzymes: Ncol is not in lab.enz; did you mean NcoI?\n"},
        NamesCase{"RebaseOneEnzymeTwice",
                  true,
                  {"--enzymes", "EcoRI,EcoR1"},
                  1,
                  "EcoRI ",
                  "enzcat: --enzymes: EcoR1 is the same enzyme as EcoRI: mapped once\n"},
        NamesCase{"RebaseNotSold",
                  true,
                  {"--commercial", "--enzymes", "NotSoldI,NdeI"},
                  1,
                  "NdeI ",
                  "enzcat: --enzymes: NotSoldI left out: not sold by the suppliers chosen\n"},
        NamesCase{"RebaseDigestNotSold",
                  true,
                  {"--commercial", "--digest", "NotSoldI"},
                  2,
                  "",
                  "enzcat: --digest: NotSoldI left out: not sold by the suppliers chosen\n"},
        // The digest's enzymes are mapped with those --enzymes names.
        NamesCase{"RebaseEnzymesAndDigest",
                  true,
                  {"--enzymes", "NdeI", "--digest", "ecori"},
                  0,
                  "EcoRI EcoRI ",
                  "enzcat: --digest: ecori taken as EcoRI\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// The list mixes a comment line, blank lines, leading blanks, a comment after a name and a
// carriage return, none of which may become part of a name.
TEST_F(Map, EnzymesFromAListWithCommentsAndBlankLines) {
  files_.SetFile("lab.enz", LabRebase());
  files_.SetFile("s.fa", kRecord);
  files_.SetFile("freezer.txt", "# the freezer, door shelf\n\n  NdeI  # box 3\r\nhindiii\n\n");
  EXPECT_EQ(Run({"--enzymes", "@freezer.txt", "--format", "tsv", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_EQ(Err(), "freezer.txt:4: hindiii taken as HindIII\n");
  // The lines follow the list, not the file or the sequence. NdeI's site CATATG is bases 27-32,
  // cut after 28 on top and after 30 on the bottom, which leaves the two bases TA; HindIII's is
  // 9-14, cut after 9 and 13, which leaves AGCT.
  EXPECT_EQ(Out(), std::string(kHeader) + "s\tNdeI\t27\t+\t28\t30\t5'TA\n" +
                       "s\tHindIII\t9\t+\t9\t13\t5'AGCT\n");
}

TEST_F(Map, EnzymesFromAListOnStandardInput) {
  files_.SetFile("lab.enz", LabCatalogue());
  files_.SetFile("s.fa", kRecord);
  // The test's file under this path plays the part of standard input, which @- reads.
  files_.SetFile("/dev/stdin", "NdeI\n");
  EXPECT_EQ(Run({"--enzymes", "@-", "--format", "tsv", "lab.enz", "s.fa"}), 0) << Err();
  EXPECT_EQ(Out(), std::string(kHeader) + "s\tNdeI\t27\t+\t28\t30\t5'TA\n");
}

TEST_F(Map, EnzymesFromAListNameTheLineOfAnUnknownName) {
  files_.SetFile("lab.enz", LabCatalogue());
  files_.SetFile("s.fa", kRecord);
  files_.SetFile("freezer.txt", "NdeI\nSmaI\n");
  EXPECT_EQ(Run({"--enzymes", "@freezer.txt", "lab.enz", "s.fa"}), 2);
  EXPECT_EQ(Err(), "freezer.txt:2: SmaI is not in lab.enz; give a name it holds\n");
  EXPECT_EQ(Out(), "");
}

// A command line refused for its form is answered as "enzcat map:" with the pointer to --help; a
// list refused for what it is or holds is answered as "enzcat:" with the file's name and no
// pointer.
struct ListRefusal {
  const char* label;
  std::vector<std::string> arguments;  // ENZYMES and SEQUENCE included
  std::string err;
};

class MapNamesRefused : public Map, public ::testing::WithParamInterface<ListRefusal> {};

// Each case shares these files and picks the list it needs; nothere.txt is left unset so that
// opening it fails. Empty output shows that no part of a map was written before the refusal.
TEST_P(MapNamesRefused, BeforeAnySequenceIsRead) {
  files_.SetFile("lab.enz", LabCatalogue());
  files_.SetFile("s.fa", kRecord);
  // A file of comments and blank lines alone counts as a list without names, which is an error and
  // not a request for no enzymes.
  files_.SetFile("empty.txt", "# nothing yet\n\n");
  files_.SetFile("lab.gb",
                 "LOCUS       x  10 bp    DNA     linear\nORIGIN\n        1 gaattcaaaa\n//\n");
  EXPECT_EQ(Run(GetParam().arguments), 2);
  EXPECT_EQ(Err(), GetParam().err);
  EXPECT_EQ(Out(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapNamesRefused,
    ::testing::Values(
        ListRefusal{"MissingList",
                    {"--enzymes", "@nothere.txt", "lab.enz", "s.fa"},
                    "enzcat: nothere.txt: No such file or directory\n"},
        ListRefusal{"EmptyList",
                    {"--enzymes", "@empty.txt", "lab.enz", "s.fa"},
                    "enzcat: empty.txt: no enzyme name (--enzymes @FILE reads one a line, # "
                    "comments)\n"},
        ListRefusal{"ListOfAnotherKind",
                    {"--enzymes", "@lab.gb", "lab.enz", "s.fa"},
                    "enzcat: lab.gb is a GenBank file, not a names list: enzcat map maps it, after "
                    "ENZYMES\n"},
        ListRefusal{"ListThatIsRebase",
                    {"--enzymes", "@test.withrefm", "lab.enz", "s.fa"},
                    "enzcat: test.withrefm is REBASE's withrefm file, not a names list: it goes "
                    "first, as ENZYMES\n"},
        ListRefusal{"EmptyName",
                    {"--enzymes", "EcoRI,,NdeI", "lab.enz", "s.fa"},
                    "enzcat map: --enzymes takes names divided by commas, or @FILE\n"
                    "Try 'enzcat map --help'.\n"},
        ListRefusal{"GivenTwice",
                    {"--enzymes", "EcoRI", "--enzymes", "NdeI", "lab.enz", "s.fa"},
                    "enzcat map: --enzymes given twice\nTry 'enzcat map --help'.\n"},
        // The list and the sequence cannot both be standard input.
        ListRefusal{"StandardInputTwice",
                    {"--enzymes", "@-", "lab.enz", "-"},
                    "enzcat map: standard input (-) can be read only once\n"
                    "Try 'enzcat map --help'.\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// The output is written over no input, --enzymes' list included.
TEST_F(Map, DoesNotWriteOverTheList) {
  files_.SetFile("lab.enz", LabCatalogue());
  files_.SetFile("s.fa", kRecord);
  files_.SetFile("freezer.txt", "NdeI\n");
  EXPECT_EQ(Run({"--enzymes", "@freezer.txt", "-o", "freezer.txt", "lab.enz", "s.fa"}), 2);
  // The status alone would not show that the list was left as it was; its contents would differ
  // had the output been opened over it and written.
  EXPECT_EQ(*files_.File("freezer.txt"), "NdeI\n");
}

// A REBASE record whose site cannot be read is told when every enzyme is mapped; when the
// output needs only the digest's enzymes (its TSV), REBASE's other records are not even modelled:
// no word of it, and the status of the enzymes mapped.
struct ReadCase {
  const char* label;
  std::vector<std::string> options;
  // True when the run must go through the whole REBASE file: it then reports the unreadable record
  // and ends with status 1. False expects status 0 and no mention of that record.
  bool everyEnzyme;
  bool drawsEveryEnzyme = true;  // not a gel, which draws the digests alone
};

class MapReads : public Map, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(MapReads, OnlyTheEnzymesTheOutputNeeds) {
  // The unreadable record stands between two good ones, so finding NdeI in the output also shows
  // that reading went on past it. kRecord holds a site of NdeI, without which its absence would
  // prove nothing.
  files_.SetFile("lab.enz", Withrefm(RebaseEnzyme("EcoRI", "G^AATTC") +
                                     RebaseEnzyme("Unreadable", "GGTCTC(+1/ 5)") +
                                     RebaseEnzyme("NdeI", "CA^TATG")));
  files_.SetFile("s.fa", kRecord);
  std::vector<std::string> arguments = GetParam().options;
  arguments.insert(arguments.end(), {"lab.enz", "s.fa"});
  const bool every = GetParam().everyEnzyme;
  EXPECT_EQ(Run(arguments), every ? 1 : 0) << Err();
  // Both searches are compared with a flag, so each case fails if the text is missing when
  // expected and also if it appears when not.
  EXPECT_EQ(Err().find("Unreadable left out") != std::string::npos, every) << Err();
  // The SVG of a digest is the case where the two flags part: the unreadable record is reported,
  // as every enzyme is read, but NdeI is not drawn.
  EXPECT_EQ(Out().find("NdeI") != std::string::npos, every && GetParam().drawsEveryEnzyme) << Out();
}

// The pairs show what widens the reading: the digest's text alone needs only EcoRI, but --order
// position or --summary brings in the other records, and so does --fragments for the TSV.
// drawsEveryEnzyme has no effect where everyEnzyme is false.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapReads,
    ::testing::Values(
        ReadCase{"DigestTsv", {"--digest", "EcoRI", "--format", "tsv"}, false},
        // REBASE's file as ENZYMES: the text shows the digests alone, unless an option asks
        // for the sites.
        ReadCase{"DigestText", {"--digest", "EcoRI"}, false},
        ReadCase{"DigestTextInOrder", {"--digest", "EcoRI", "--order", "position"}, true},
        ReadCase{"DigestSvg", {"--digest", "EcoRI", "--format", "svg"}, true, false},
        ReadCase{
            "DigestAndEachEnzyme", {"--digest", "EcoRI", "--fragments", "--format", "tsv"}, true},
        ReadCase{"DigestAndSummary", {"--digest", "EcoRI", "--summary"}, true},
        ReadCase{"Enzymes", {"--enzymes", "EcoRI"}, false}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace enzsplit::enzcat
