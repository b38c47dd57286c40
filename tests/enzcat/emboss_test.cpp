// REBASE in EMBOSS's layout (embossre.enz and the files beside it): read as the withrefm file
// is, so that the same release gives the same catalogue byte for byte.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "enzcat/commands/import_command.h"
#include "enzcat/enzcat_command.h"
#include "rebase/emboss_files.h"
#include "rebase/emboss_pattern_reader.h"
#include "rebase/rebase_site.h"
#include "rebase/withrefm_file.h"
#include "tests/support/case_name.h"
#include "tests/support/command_fixture.h"
#include "tests/support/compressed_text.h"

namespace enzsplit::enzcat {
namespace {

// One enzyme's pattern and cuts as EMBOSS numbers them, and the text expected in REBASE's
// notation. A positive cut n falls after the nth base and may lie past the pattern's end; a
// negative cut -n lies n - 1 bases before the first base, so -1 is right in front of it. There is
// no position 0: a 0 fills the places that `cuts` leaves unused.
struct NotationCase {
  std::string pattern;
  int cuts;
  long c1, c2, c3, c4;
  std::string rebase;
};

class EmbossCuts : public ::testing::TestWithParam<NotationCase> {};

// Read straight into the model, EMBOSS's numbers give the cut pairs REBASE's notation gives, and
// the model writes that notation back.
TEST_P(EmbossCuts, AreTheCutsRebaseWritesAndAreWrittenAsItWritesThem) {
  const NotationCase& c = GetParam();
  const std::vector<CutPair> pairs = EmbossCutPairs(c.cuts, c.c1, c.c2, c.c3, c.c4);
  const SiteReading rebase = ReadRebaseSite(c.rebase);
  ASSERT_EQ(rebase.sites.size(), 1u) << rebase.reason;
  const EnzymeSite& site = rebase.sites[0];
  EXPECT_EQ(std::vector<CutPair>(site.pairs.begin(), site.pairs.begin() + site.pairCount), pairs);
  EXPECT_EQ(RebaseNotationOf(site.bases, pairs), c.rebase);
}

// With -1 counted as 0, a mirrored pair adds up to the pattern's length: 1 + 5 = 6 for GAATTC, 0 +
// 5 = 5 for CCWGG. GGTCTC's 7 and 11 less its 6 bases give (1/5). CATCG's 4 + 4 is 8, not 5, so 4
// - 5 gives (-1/-1). For CASTGNN, 7 and -2 add up to 5, the length of CASTG. The cuts -9 and -14
// lie 8 and 13 bases in front; BaeI's second pair, 23 and 18 less 11, gives (12/7). Small letters
// come out as capitals.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmbossCuts,
    ::testing::Values(NotationCase{"GAATTC", 2, 1, 5, 0, 0, "G^AATTC"},       // EcoRI
                      NotationCase{"CCGC", 2, 1, 3, 0, 0, "C^CGC"},           // AciI
                      NotationCase{"GGTCTC", 2, 7, 11, 0, 0, "GGTCTC(1/5)"},  // BsaI
                      NotationCase{"CCWGG", 2, -1, 5, 0, 0, "^CCWGG"},        // EcoRII
                      NotationCase{"CATG", 2, 4, -1, 0, 0, "CATG^"},          // NlaIII
                      NotationCase{"GAATGC", 2, 7, 5, 0, 0, "GAATGC(1/-1)"},  // BsmI
                      // Within the site but not at the mirror place: no caret, which would say
                      // so (CdiI's blunt cut; TspRI's mirror lies around its core CASTG).
                      NotationCase{"catcg", 2, 4, 4, 0, 0, "CATCG(-1/-1)"},  // CdiI
                      NotationCase{"CASTGNN", 2, 7, -3, 0, 0, "CASTGNN^"},   // TspRI
                      NotationCase{"GACNNNNNNTGG", 2, -9, -14, 0, 0,         // before only
                                   "(8/13)GACNNNNNNTGG"},
                      NotationCase{"ACNNNNGTAYC", 4, -11, -16, 23, 18,  // BaeI
                                   "(10/15)ACNNNNGTAYC(12/7)"},
                      NotationCase{"aactgg", 0, 0, 0, 0, 0, "AACTGG"}),  // unknown cut
    [](const auto& info) { return testing::CaseNameOf(info.param.rebase); });

// Puts one small release into the memory file system in both layouts: same.withrefm, and the
// EMBOSS pattern file with its reference and supplier files beside it. Tests replace or remove one
// of these to see what import makes of the rest.
class EmbossLayout : public CommandTest {
 protected:
  EmbossLayout() {
    for (const char* name : {"same.withrefm", "embossre.enz", "embossre.ref", "embossre.sup"}) {
      files_.SetFile(name, testing::ReadFile(std::string(ENZSPLIT_FIXTURES "/emboss/") + name));
    }
  }
  // The catalogue import writes, and its status.
  std::pair<std::string, int> Imported(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "import");
    // Io() is asked for anew on each run. Tests that compare one run with another rest on Out()
    // then holding the latest run's text alone. The run must be over before Out() is read, so the
    // status is kept first.
    const int status = RunEnzcat(Io(), arguments);
    return {Out(), status};
  }
};

// The same release in both layouts gives the same catalogue and status, whatever is selected.
TEST_F(EmbossLayout, GivesTheCatalogueTheWithrefmFileGives) {
  // EcoR1 is a looser spelling of EcoRI, so the list also tries the name lookup on both layouts.
  files_.SetFile("list.txt", "EcoR1\nBaeI\nCjeNIII\nNcoI\n");
  for (const std::vector<std::string>& options : std::vector<std::vector<std::string>>{
           {}, {"--supplier", "B"}, {"--commercial"}, {"--names", "list.txt"}}) {
    std::vector<std::string> withrefm = options, emboss = options;
    withrefm.push_back("same.withrefm");
    emboss.push_back("embossre.enz");
    const auto expected = Imported(withrefm);
    // Two empty catalogues would compare equal, so the withrefm side must have written something.
    EXPECT_FALSE(expected.first.empty());
    EXPECT_EQ(Imported(emboss), expected) << (options.empty() ? "" : options[0]);
  }
  // Every kind of cut and skip is there.
  EXPECT_EQ(Imported({"embossre.enz"}).first,
            "AciI                    C/CGC\r\nBaeI                    ACNNNNGTAQC\r\n"
            "BsaI                    GGTCTC\r\nEcoRI                   G/AATTC\r\n"
            "EcoRII                  /CCRGG\r\nEcoRV                   GAT/ATC\r\n"
            "MmeI                    TCCPAC\r\nNlaIII                  CATG/\r\n"
            "UncutI                  AACTGG\r\n");
  // TwoSitesI is missing from the catalogue above and is told with its line in the pattern file.
  // In that catalogue a slash marks a cut within or at the edge of the site; BsaI, cut at (1/5),
  // and UncutI, whose cut is unknown, have none. Ambiguity letters change too: REBASE's CCWGG is
  // written CCRGG, and ACNNNNGTAYC is written ACNNNNGTAQC.
  EXPECT_NE(Err().find("embossre.enz:16: TwoSitesI skipped: more than one site"), std::string::npos)
      << Err();
}

// A pattern is read into the model as it stands, never as REBASE's notation: a comma or a caret
// in it is no base, and the enzyme is left out by import and map alike, named. An enzyme one of
// whose lines knows no site ("?") is one whose site is not known, as in a withrefm file. (A file
// whose name leads to no reference file; its first pattern a sound one, as the front door tells
// EMBOSS's pattern file by it.)
TEST_F(EmbossLayout, TakesAPatternOfOtherLettersForNoSite) {
  files_.SetFile("patterns.txt",
                 "# patterns\nEcoRI\tGAATTC\t6\t2\t0\t1\t5\t0\t0\n"
                 "CommaI\tGA,TC\t5\t2\t0\t1\t4\t0\t0\nCaretI\tGA^TC\t5\t2\t0\t1\t4\t0\t0\n"
                 "HalfI\tGATC\t4\t0\t0\t0\t0\t0\t0\nHalfI\t?\t0\t0\t0\t0\t0\t0\t0\n");
  const std::pair<std::string, int> written("EcoRI                   G/AATTC\r\n", kImportWritten);
  EXPECT_EQ(Imported({"patterns.txt"}), written);
  EXPECT_EQ(Err(),
            "patterns.txt:3: CommaI skipped: ',' in the site is no base\n"
            "patterns.txt:4: CaretI skipped: '^' in the site is no base\n"
            "patterns.txt:5: HalfI skipped: unknown site (?)\n");
  files_.SetFile("s.fa", ">s\nGATCAAGAATTCAA\n");
  EXPECT_EQ(RunEnzcat(Io(), {"map", "--format", "tsv", "patterns.txt", "s.fa"}), 1);
  EXPECT_EQ(Err(),
            "patterns.txt:3: CommaI left out: ',' in the site is no base\n"
            "patterns.txt:4: CaretI left out: '^' in the site is no base\n");
  EXPECT_EQ(Out(),
            "sequence\tenzyme\tsite_start\tstrand\tcut\tbottom_cut\tends\n"
            "s\tEcoRI\t7\t+\t7\t11\t5'AATT\n");
}

// The reference file's entries are read in rebaseextract's order (the organism, the
// isoschizomers, the methylation, the source): the same release in both layouts gives each
// enzyme the same methylation and supplier letters, never its source or organism instead.
TEST_F(EmbossLayout, GivesEachEnzymeTheMethylationAndSuppliersOfTheWithrefmFile) {
  const auto recordsOf = [&](const std::string& path) {
    std::map<std::string, RebaseRecord> records;
    const WithrefmPass pass =
        ReadWithrefmFile(files_, path, [&](const RebaseRecord& r) { records.emplace(r.name, r); });
    EXPECT_EQ(pass.status, WithrefmPass::Status::Read) << path;
    return records;
  };
  const auto withrefm = recordsOf("same.withrefm");
  const auto emboss = recordsOf("embossre.enz");
  ASSERT_EQ(emboss.size(), withrefm.size());
  for (const auto& [name, record] : withrefm) {
    ASSERT_TRUE(emboss.contains(name)) << name;
    EXPECT_EQ(emboss.at(name).methylation, record.methylation) << name;
    EXPECT_EQ(emboss.at(name).commercialSources, record.commercialSources) << name;
  }
  EXPECT_EQ(emboss.at("EcoRI").methylation, "3(6)");
  EXPECT_EQ(emboss.at("NlaIII").methylation, "") << "a blank methylation line is none";
}

// EcoR1 is matched to EcoRI and agrees. BsaI's line puts a cut inside the site where REBASE has
// one beyond it, and this one difference makes the status 1. The finding points at column 30: the
// name fills 24 columns, the site starts at 25, and the slash is its sixth character.
TEST_F(EmbossLayout, ServesCheckAgainstAsTheWithrefmFileDoes) {
  files_.SetFile("lab.enz",
                 "EcoR1                   G/AATTC\r\nBsaI                    GGTCT/C\r\n");
  EXPECT_EQ(RunEnzcat(Io(), {"check", "--against", "embossre.enz", "lab.enz"}), 1);
  EXPECT_NE(Out().find("lab.enz:2:30: this line has a cut REBASE does not give: REBASE has "
                       "GGTCTC(1/5), here GGTCTC"),
            std::string::npos)
      << Out();
  EXPECT_NE(Out().find("against REBASE: 1 agrees, 1 differs, 0 not in REBASE"), std::string::npos)
      << Out();
}

// Runs the example files shipped for users, not the small fixture, so it builds its own file
// system and streams in place of CommandTest's.
TEST(EmbossSample, TheSampleInBothLayoutsGivesTheSameCatalogue) {
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{}, {"--supplier", "B"}, {"--names", "freezer.txt"}}) {
    std::vector<std::string> outputs;
    for (const std::string withrefm : {"sample.withrefm", "embossre.enz"}) {
      // A new file system for each run keeps the two layouts' outputs apart: outputs[0] is from
      // the withrefm file, outputs[1] from the pattern file.
      MemoryFileSystem files;
      files.SetFile("sample.withrefm", testing::ReadFile(ENZSPLIT_EXAMPLES "/sample.withrefm"));
      files.SetFile("freezer.txt", testing::ReadFile(ENZSPLIT_EXAMPLES "/freezer.txt"));
      for (const char* name : {"embossre.enz", "embossre.ref", "embossre.sup"}) {
        files.SetFile(name,
                      testing::ReadFile(std::string(ENZSPLIT_FIXTURES "/emboss/sample/") + name));
      }
      // Both pipes must be there before CommandIo opens them for writing; what was written is read
      // back from them by name below.
      files.AddFifo("stdout");
      files.AddFifo("stderr");
      NoTemporaryFileWatch watch;
      const CommandIo io{files, watch, files.OpenForWriting("stdout"),
                         files.OpenForWriting("stderr")};
      std::vector<std::string> arguments = {"import"};
      arguments.insert(arguments.end(), options.begin(), options.end());
      arguments.push_back(withrefm);
      EXPECT_EQ(RunEnzcat(io, arguments), 0) << *files.File("stderr");
      outputs.push_back(*files.File("stdout"));
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_FALSE(outputs[0].empty());
  }
}

TEST_F(EmbossLayout, IsToldByItsContentNotItsName) {
  files_.SetFile("patterns.txt", *files_.File("embossre.enz"));
  const auto expected = Imported({"embossre.enz"});
  // The whole pair is compared, so the status must be the same under the other name as well.
  EXPECT_EQ(Imported({"patterns.txt"}), expected);
  // A file that is neither layout names both.
  files_.SetFile("page.html", "<html><body>Not Found</body></html>\n");
  EXPECT_EQ(Imported({"page.html"}).second, kImportFailed);
  EXPECT_NE(Err().find("is this the withrefm file (format #31) or EMBOSS's pattern file "
                       "(embossre.enz, emboss_e.NNN)?"),
            std::string::npos)
      << Err();
}

// --supplier and --commercial need the reference file; the other selections do without it. One
// with a name that does not tell it is named with --reference.
TEST_F(EmbossLayout, SupplierLettersNeedTheReferenceFileBesideIt) {
  const auto selected = Imported({"--supplier", "B", "embossre.enz"});
  files_.SetFile("saved.ref", *files_.File("embossre.ref"));
  files_.Remove("embossre.ref");
  EXPECT_EQ(Imported({"embossre.enz"}).second, kImportWritten);
  EXPECT_EQ(Imported({"--commercial", "embossre.enz"}), (std::pair<std::string, int>{"", 2}));
  EXPECT_EQ(Err(),
            "enzcat: embossre.enz: --supplier and --commercial need the supplier letters; "
            "EMBOSS's reference file embossre.ref, which holds them, cannot be read: No such "
            "file or directory: name it with --reference FILE where it is elsewhere; nothing "
            "written\n");
  files_.SetFile("patterns.txt", *files_.File("embossre.enz"));
  EXPECT_EQ(Imported({"--supplier", "B", "patterns.txt"}).second, 2);
  EXPECT_EQ(Err(),
            "enzcat: patterns.txt: --supplier and --commercial need the supplier letters; "
            "EMBOSS's reference file, which holds them, cannot be told from the name "
            "patterns.txt (embossre.ref beside embossre.enz, emboss_r.NNN beside "
            "emboss_e.NNN): name it with --reference FILE; nothing written\n");
  EXPECT_EQ(Imported({"--supplier", "B", "--reference", "saved.ref", "patterns.txt"}), selected);
  // On standard input (as zcat gives a compressed one).
  files_.SetFile("/dev/stdin", *files_.File("saved.ref"));
  EXPECT_EQ(Imported({"--supplier", "B", "--reference", "-", "patterns.txt"}), selected) << Err();
}

// The files beside a pattern file are read through the same door as every input: REBASE's
// release compressed, each file its own way, gives what it gives plain; one damaged is told in
// the words every input is.
TEST_F(EmbossLayout, ReadsTheFilesBesideItCompressedToo) {
  const auto selected = Imported({"--supplier", "B", "embossre.enz"});
  files_.SetFile("emboss_e.906.gz", testing::GzipText(*files_.File("embossre.enz")));
  files_.SetFile("emboss_r.906.gz", testing::XzText(*files_.File("embossre.ref")));
  files_.SetFile("emboss_s.906.gz", testing::ZstdText(*files_.File("embossre.sup")));
  EXPECT_EQ(Imported({"--supplier", "B", "emboss_e.906.gz"}), selected) << Err();
  files_.SetFile("saved.ref", testing::Bzip2Text(*files_.File("embossre.ref")));
  EXPECT_EQ(Imported({"--supplier", "B", "--reference", "saved.ref", "embossre.enz"}), selected)
      << Err();
  const std::string reference = *files_.File("emboss_r.906.gz");
  files_.SetFile("emboss_r.906.gz", reference.substr(0, reference.size() / 2));
  EXPECT_EQ(Imported({"--supplier", "B", "emboss_e.906.gz"}).second, kImportFailed);
  EXPECT_EQ(Err(), "enzcat: emboss_r.906.gz: the xz file is cut short; nothing written\n");
}

struct CompanionCase {
  const char* pattern;
  const char* named;  // --reference
  const char* reference;
  std::vector<std::string> suppliers;
};

class EmbossCompanions : public ::testing::TestWithParam<CompanionCase> {};

// Beside the pattern file, by its name; beside the reference file named instead, by its name,
// with the supplier file beside the pattern file then looked for second.
TEST_P(EmbossCompanions, AreFoundBesideThePatternFileOrTheReferenceFileNamed) {
  const CompanionCase& c = GetParam();
  const enzsplit::EmbossCompanions companions = CompanionsOf(c.pattern, c.named);
  EXPECT_EQ(companions.reference, c.reference);
  EXPECT_EQ(companions.suppliers, c.suppliers);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmbossCompanions,
    ::testing::Values(
        CompanionCase{"/data/emboss_e.612", "", "/data/emboss_r.612", {"/data/emboss_s.612"}},
        CompanionCase{"REBASE/embossre.enz", "", "REBASE/embossre.ref", {"REBASE/embossre.sup"}},
        CompanionCase{"patterns.txt", "", "", {}}, CompanionCase{"embossre.enz.gz", "", "", {}},
        CompanionCase{"-", "/data/emboss_r.906", "/data/emboss_r.906", {"/data/emboss_s.906"}},
        // A compressed pattern file's name still tells REBASE's names, compressed too.
        CompanionCase{"emboss_e.906.gz",
                      "REBASE/embossre.ref",
                      "REBASE/embossre.ref",
                      {"REBASE/embossre.sup", "emboss_s.906.gz"}},
        CompanionCase{"embossre.enz", "saved.ref", "saved.ref", {"saved.sup", "embossre.sup"}},
        CompanionCase{"-", "reference.txt", "reference.txt", {}}),
    [](const auto& info) { return std::to_string(info.index); });

// A pattern file's text and a part of the message it must give. A pattern line holds, with tabs
// between, the name, the pattern, its length, the number of cuts, a blunt flag and four cuts:
// EcoRI's 6, 2, 0, 1, 5, 0, 0 is G^AATTC. The text is a std::string because one case has a NUL
// within it, where a plain C string would end.
struct BrokenCase {
  const char* name;
  std::string text;
  const char* message;
};

class BrokenPatternFile : public CommandTest, public ::testing::WithParamInterface<BrokenCase> {};

// Standard output must stay empty even where good lines come before the broken one, as in
// CutShort: a refused file gives no part of a catalogue.
TEST_P(BrokenPatternFile, IsRefusedAtItsLineAndNothingWritten) {
  files_.SetFile("embossre.enz", GetParam().text);
  EXPECT_EQ(RunEnzcat(Io(), {"import", "embossre.enz"}), kImportFailed);
  EXPECT_EQ(Out(), "");
  EXPECT_NE(Err().find(GetParam().message), std::string::npos) << Err();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenPatternFile,
    ::testing::Values(
        BrokenCase{
            "CutShort",  // Cut inside the last number: what is left still reads as a line.
            "# patterns\nEcoRI\tGAATTC\t6\t2\t0\t1\t5\t0\t0\nBamHI\tGGATCC\t6\t2\t0\t1\t5\t0\t1",
            "embossre.enz:3: not an EMBOSS pattern file as expected: the last line has no "
            "line end: the file is cut short; nothing written"},
        BrokenCase{"ALineOfAnotherForm",
                   "# patterns\nEcoRI\tGAATTC\t6\t2\t0\t1\t5\t0\t0\nBamHI GGATCC six\n",
                   "embossre.enz:3: not an EMBOSS pattern file as expected: not a line of "
                   "EMBOSS's pattern file"},
        BrokenCase{"OddNumberOfCuts", "# patterns\nEcoRI\tGAATTC\t6\t3\t0\t1\t5\t0\t0\n",
                   "embossre.enz:2: not an EMBOSS pattern file"},
        // The numbers are read as REBASE's in parentheses are: a sign is no part of one.
        BrokenCase{"SignedNumber", "# patterns\nEcoRI\tGAATTC\t6\t2\t0\t+1\t5\t0\t0\n",
                   "embossre.enz:2: not an EMBOSS pattern file as expected: not a line of "
                   "EMBOSS's pattern file"},
        BrokenCase{"OnlyComments", "# patterns\n#\n", "no REBASE records found"},
        BrokenCase{"Binary", std::string("# patterns\nEco\0RI\n", 17), "binary data"},
        // Ctrl-Z ends a catalogue's data, not a pattern file's: the enzymes after it are not
        // dropped silently.
        BrokenCase{"CtrlZBeforeTheEnd",
                   "# patterns\nEcoRI\tGAATTC\t6\t2\t0\t1\t5\t0\t0\n\x1a"
                   "BamHI\tGGATCC\t6\t2\t0\t1\t5\t0\t0\n",
                   "enzcat: embossre.enz:3: binary data (Ctrl-Z before the end): not a text file; "
                   "nothing written"}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines whose numbers contradict their pattern, and one name's sites without end.
INSTANTIATE_TEST_SUITE_P(
    Contradictions, BrokenPatternFile,
    ::testing::Values(
        BrokenCase{"LengthOfAnotherPattern", "# patterns\nEcoRI\tGAATTC\t5\t2\t0\t1\t5\t0\t0\n",
                   "embossre.enz:2: not an EMBOSS pattern file as expected: the fields contradict "
                   "the pattern: the length is 5, the pattern has 6 bases"},
        BrokenCase{"BluntWithCutsApart", "# patterns\nEcoRI\tGAATTC\t6\t2\t1\t1\t5\t0\t0\n",
                   "embossre.enz:2: not an EMBOSS pattern file as expected: the fields contradict "
                   "the pattern: blunt, but its cuts are apart"},
        BrokenCase{"CutAtZero", "# patterns\nEcoRI\tGAATTC\t6\t2\t0\t0\t5\t0\t0\n",
                   "the fields contradict the pattern: cut 1 is 0"},
        BrokenCase{"SecondPairOfATwoCutLine", "# patterns\nEcoRI\tGAATTC\t6\t2\t0\t1\t5\t3\t0\n",
                   "the fields contradict the pattern: cut 3 is given, but the line has 2 cuts"},
        // Far cuts once overflowed a long when turned into REBASE's notation.
        BrokenCase{"FarthestLongCut",
                   "# patterns\nBaeI\tACNNNNGTAYC\t11\t4\t0\t-11\t-16\t"
                   "-9223372036854775808\t18\n",
                   "the fields contradict the pattern: cut 3 is farther than 10000 bases"},
        BrokenCase{"OneNameWithoutEnd",
                   [] {
                     std::string text = "# patterns\n";
                     // Each line is valid by itself; it is their sum under one name that is
                     // refused. 12000 sites of 6 bases are 72000 bytes, over the limit of 65536,
                     // so a smaller count must stay above 65536 / 6, about 10923, to be sure of
                     // reaching it.
                     for (int k = 0; k < 12000; ++k) text += "ManyI\tGAATTC\t6\t2\t0\t1\t5\t0\t0\n";
                     return text;
                   }(),
                   "not an EMBOSS pattern file as expected: the sites of ManyI are longer than "
                   "65536 bytes together"}),
    [](const auto& info) { return std::string(info.param.name); });

// A pattern file with a byte order mark or blank lines in front is still told by its comments.
TEST_F(EmbossLayout, IsToldWithAByteOrderMarkOrBlankLinesInFront) {
  const auto expected = Imported({"embossre.enz"});
  // Kept apart because the loop overwrites embossre.enz; reading it back each time would pile one
  // front upon another.
  const std::string patterns = *files_.File("embossre.enz");
  for (const std::string front : {"\xEF\xBB\xBF", "\n\n", "\xEF\xBB\xBF\r\n"}) {
    files_.SetFile("embossre.enz", front + patterns);
    EXPECT_EQ(Imported({"embossre.enz"}), expected) << Err();
  }
}

// The reference file must fit its pattern file: one from another release, one whose entries are
// not in its layout, or one that names suppliers the supplier file does not, would give wrong
// supplier letters without a word.
struct ReferenceCase {
  // A whole companion file and the message it must give. MismatchedReference puts `reference` in
  // place of the reference file; BrokenSupplierFile uses the same field for the supplier file's
  // text. `message` is what follows the fixed start that each test adds.
  const char* name;
  std::string reference;
  const char* message;
};

class MismatchedReference : public EmbossLayout,
                            public ::testing::WithParamInterface<ReferenceCase> {};

// Runs with and without --supplier, since a reference file that is there must fit even when no
// letters are asked for. That differs from a missing one, which a plain import does without.
TEST_P(MismatchedReference, IsRefusedWithTheFirstMismatchNamed) {
  files_.SetFile("embossre.ref", GetParam().reference);
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{}, {"--supplier", "B"}}) {
    std::vector<std::string> arguments = options;
    arguments.push_back("embossre.enz");
    EXPECT_EQ(Imported(arguments), (std::pair<std::string, int>{"", kImportFailed}));
    // The enzymes skipped before the mismatch are told as they are met.
    EXPECT_TRUE(Err().ends_with(std::string("enzcat: embossre.ref does not match embossre.enz: ") +
                                GetParam().message + "; nothing written\n"))
        << Err();
  }
}

// The fixture's reference file with `from` replaced by `to`.
std::string ReferenceWith(std::string_view from, std::string_view to) {
  // Replaces the first occurrence, so `from` must be long enough to hit the entry meant: "NR\n0\n"
  // also ends EcoRI's "BNR" lines, but AciI's entry comes first.
  std::string text = testing::ReadFile(ENZSPLIT_FIXTURES "/emboss/embossre.ref");
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // If `from` is not in the fixture, replace throws std::out_of_range for npos, so a case cannot
  // go on with an unchanged file.
  return text.replace(at, from.size(), to);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MismatchedReference,
    ::testing::Values(
        ReferenceCase{"OfAnotherRelease", ReferenceWith("EcoRII\n\n\n\n\nB\n0\n//\n", ""),
                      "embossre.enz:12: EcoRII is not listed in the reference file"},
        ReferenceCase{"Empty", "", "embossre.enz:6: AciI is not listed in the reference file"},
        ReferenceCase{
            "AnEntryALineShort", ReferenceWith("AciI\n\n\n\n\nNR\n", "AciI\n\n\n\nNR\n"),
            "embossre.ref:8: the entry of AciI has \"0\" where its supplier letters belong "
            "(its sixth line)"},
        ReferenceCase{"NoCountOfReferences", ReferenceWith("NR\n0\n", "NR\n\n"),
                      "embossre.ref:9: the entry of AciI gives no number of references on its "
                      "seventh line"},
        ReferenceCase{"ASupplierNotInTheSupplierFile", ReferenceWith("BNR\n", "BXR\n"),
                      "embossre.ref:48: EcoRI's supplier letter X is not in the supplier file"},
        ReferenceCase{
            "CutShort",
            ReferenceWith("0\n//\nUncutI\n\n\n\n\n\n0\n//\n", "0\n//\nUncutI\n\n\n\n\n\n0\n"),
            "embossre.ref:91: the entry of UncutI is not ended by \"//\""},
        ReferenceCase{"MoreLinesThanItsReferences", ReferenceWith("BNR\n0\n//\n", "BNR\n1\n//\n"),
                      "embossre.ref:43: the entry of EcoRI has 7 lines, not 8 (seven, then its "
                      "references)"},
        ReferenceCase{"CtrlZBeforeTheEnd", ReferenceWith("BsaI\n", "BsaI\n\x1a"),
                      "embossre.ref:20: binary data (Ctrl-Z before the end)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A supplier file that is not one is refused, as its letters decide what --supplier selects and
// which letters the reference file may name.
class BrokenSupplierFile : public EmbossLayout,
                           public ::testing::WithParamInterface<ReferenceCase> {};

TEST_P(BrokenSupplierFile, IsRefusedWithItsLine) {
  files_.SetFile("embossre.sup", GetParam().reference);
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{}, {"--supplier", "B"}}) {
    std::vector<std::string> arguments = options;
    arguments.push_back("embossre.enz");
    EXPECT_EQ(Imported(arguments), (std::pair<std::string, int>{"", kImportFailed}));
    // The whole of standard error is compared, unlike for the reference file: the supplier file is
    // refused before any skipped enzyme is told.
    EXPECT_EQ(Err(),
              std::string("enzcat: embossre.sup:") + GetParam().message + "; nothing written\n");
  }
}

// Each text breaks at its third line, after a comment and one good supplier line, so the number
// shows that comments are counted. "this is no supplier file" fails because its second character
// is not a blank. The length 17 takes in the NUL and the text after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSupplierFile,
    ::testing::Values(
        ReferenceCase{"NulByte", std::string("# x\nB One\nN T\0wo\n", 17),
                      "3: not EMBOSS's supplier file for embossre.enz: binary data (a NUL byte)"},
        ReferenceCase{"CtrlZBeforeTheEnd", "# x\nB One\n\x1aN Two\n",
                      "3: not EMBOSS's supplier file for embossre.enz: binary data (Ctrl-Z "
                      "before the end)"},
        ReferenceCase{"NoSupplierLine", "# x\nB One\nthis is no supplier file\n",
                      "3: not EMBOSS's supplier file for embossre.enz: not a supplier line (a "
                      "letter, a blank, the supplier's name)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enzsplit::enzcat
