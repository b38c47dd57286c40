// The built enzcat: checking catalogues and importing REBASE withrefm files, from the command
// line, with standard output and standard error apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/e2e/e2e_paths.h"
#include "tests/support/catalogue_builder.h"
#include "tests/support/process_runner.h"
#include "tests/support/temp_directory.h"

namespace enzsplit::testing {
namespace {

namespace fs = std::filesystem;

// Runs the built enzcat as a child process and compares its exit status, standard output and
// standard error with expected text. Each test gets a fresh temporary directory, fills it by
// writing or copying catalogues and withrefm files, then runs commands there, often using one
// command's output file as the next one's input. Bare file names are used where a message quotes
// them, so that neither the text nor its wrapping depends on where the tree stands. Several
// expectations are whole reports or fixture files, so a change in wording, spacing or line ends
// shows up here as well as a change in result.
const fs::path kRebase = kFixtures / "rebase";
// The import tests quote line numbers of this fixture (47, 92, 139, 256 and others) and its count
// of writable enzymes, so a record added or moved there means changing those expectations too.
const fs::path kTestWithrefm = kFixtures / "rebase" / "test.withrefm";

// What one run leaves behind. The two streams are kept apart because reports and catalogues are
// expected on one and diagnostics on the other.
struct EnzcatResult {
  std::string out;
  std::string err;
  int status;
};

// Googletest builds a new fixture object for each test, so no file carries over between tests,
// while several runs within one test do share the directory.
class Enzcat : public ::testing::Test {
 protected:
  // Takes the arguments by value because it puts the shell's own words in front of them.
  EnzcatResult Run(std::vector<std::string> arguments) {
    // The shell receives the binary as $0 and the rest as "$@", so arguments with spaces arrive
    // unsplit and need no quoting. The redirection keeps standard error out of the captured
    // output, and exec replaces the shell, so the status is that of enzcat itself.
    arguments.insert(arguments.begin(),
                     {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>stderr.txt", kEnzcatBinary});
    const ProcessResult result = RunProcess(arguments, directory_.path());
    // Each run truncates stderr.txt again, so the text read here belongs to this run alone; it has
    // to be read before the next Run.
    return {result.out, ReadFile(directory_ / "stderr.txt"), result.exitStatus};
  }
  // Without copy options, copy_file throws when the target exists, so a name can be copied in just
  // once per test.
  fs::path Copy(const fs::path& from, const char* name) {
    fs::copy_file(from, directory_ / name);
    return directory_ / name;
  }

  TempDirectory directory_;
};

TEST_F(Enzcat, MapsTheExampleSequenceAndACompressedOneOnStandardInput) {
  const EnzcatResult shown = Run({"map", "--cuts", "1", (kExamples / "enzymes.enz").string(),
                                  (kExamples / "pexample.gb").string()});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_TRUE(shown.out.starts_with("pExample: 3000 bp, circular, 0 ambiguous bases\n"))
      << shown.out;
  // The newline at the front of the search text ties the match to the start of a line; the spaces
  // check the column layout as well.
  EXPECT_NE(shown.out.find("\nNot1                     GC/GGCCGC        5'GGCC      1  2102\n"),
            std::string::npos)
      << shown.out;
  // Calls RunProcess directly because Run has no way to pass standard input. The operand "-"
  // stands for that input, and nothing on the command line says that it is compressed.
  const ProcessResult piped = RunProcess(
      {kEnzcatBinary, "map", "--format", "tsv", (kExamples / "enzymes.enz").string(), "-"},
      directory_.path(), ReadFile(kFixtures / "sequences" / "two.fa.gz"));
  EXPECT_EQ(piped.exitStatus, 0);
  // G/AATTC at position 9 is cut after base 9 on one strand and after base 13 on the other; the
  // four bases between them are the AATT overhang.
  EXPECT_NE(piped.out.find("two\tEcoR1\t9\t+\t9\t13\t5'AATT\n"), std::string::npos) << piped.out;
}

TEST_F(Enzcat, MapsWithACompressedRebaseFileTheUniqueCuttersOfARegion) {
  // With -c gzip writes to standard output and leaves the example untouched; the bytes are then
  // stored under a name in the test's own directory.
  const ProcessResult zipped =
      RunProcess({"/bin/gzip", "-c", (kExamples / "sample.withrefm").string()}, directory_.path());
  ASSERT_EQ(zipped.exitStatus, 0);
  WriteFile(directory_ / "withrefm.gz", zipped.out);
  const EnzcatResult result = Run({"map", "--commercial", "--cuts", "1", "--within", "1900-2200",
                                   "withrefm.gz", (kExamples / "pexample.gb").string()});
  EXPECT_EQ(result.status, 0) << result.err;
  // The site CGGCCG lies one base inside Not1's GCGGCCGC, and both are cut after the same base,
  // hence 2102 here as in the test above. It falls within the region 1900-2200.
  EXPECT_NE(result.out.find("\nEagI                     C^GGCCG          5'GGCC      1  2102\n"
                            "                          sold by N\n"),
            std::string::npos)
      << result.out;
  // The trailing space limits the match to this exact name, and the newline to the name column.
  EXPECT_EQ(result.out.find("\nBalI "), std::string::npos) << result.out;
}

// The example plasmid's map and a two-digest gel, each rendered by librsvg's rsvg-convert as a
// viewer would: a document it cannot draw fails the test.
TEST_F(Enzcat, PicturesRenderWithoutAnError) {
  const std::string withrefm = (kExamples / "sample.withrefm").string();
  const std::string plasmid = (kExamples / "pexample.gb").string();
  // Each command must keep its output file third from the end, just before the two inputs, since
  // the loop below picks the name by that position.
  const std::vector<std::vector<std::string>> pictures = {
      {"map", "--commercial", "--cuts", "1", "--format", "svg", "-o", "map.svg", withrefm, plasmid},
      {"map", "--digest", "NotI,BsiWI", "--digest", "EcoRV,PvuI,ScaI", "--format", "svg", "-o",
       "gel.svg", withrefm, plasmid},
      {"map", "--linear", "--cuts", "1", "--format", "svg", "-o", "line.svg", withrefm, plasmid}};
  for (const std::vector<std::string>& arguments : pictures) {
    const EnzcatResult made = Run(arguments);
    // An assertion that ends the test, as there would be no picture to render after a failed run.
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string svg = arguments[arguments.size() - 3];
    // The converter's messages are joined to its standard output so that a failure can print them.
    // The picture's name arrives as $0, and the result goes to that name with .png added.
    const ProcessResult rendered = RunProcess(
        {"/bin/sh", "-c", "exec rsvg-convert --format png -o \"$0.png\" \"$0\" 2>&1", svg},
        directory_.path());
    EXPECT_EQ(rendered.exitStatus, 0) << svg << ": " << rendered.out;
    // A PNG file starts with the byte 0x89 and the letters PNG. The hexadecimal escape ends before
    // the P because that is no hexadecimal digit.
    EXPECT_TRUE(ReadFile(directory_ / (svg + ".png")).starts_with("\x89PNG")) << svg;
  }
}

TEST_F(Enzcat, CheckReportsEverySurpriseWithItsLineAndColumn) {
  Copy(kFixtures / "check" / "flawed.enz", "flawed.enz");
  const EnzcatResult result = Run({"check", "flawed.enz"});
  // For check, 1 means that there were findings; 2 is kept for files it cannot read and for usage
  // errors.
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, ReadFile(kFixtures / "check" / "flawed.expected"));
  EXPECT_EQ(result.err, "");
}

TEST_F(Enzcat, CheckPassesTheSampleAndCountsItsSubfiles) {
  const EnzcatResult result = Run({"check", (kExamples / "enzymes.enz").string()});
  EXPECT_EQ(result.status, 0) << result.out;
  // The colon and the commas around the numbers keep a longer number, such as 1121 or 10, from
  // matching.
  EXPECT_NE(result.out.find(": 121 entries, "), std::string::npos) << result.out;
  EXPECT_NE(result.out.find(", 0 findings\n"), std::string::npos);
}

TEST_F(Enzcat, CheckFindsMoreThan300EntriesAndGoesOnAfterAnUnreadableFile) {
  std::string big;
  for (int k = 0; k < 301; ++k) big += testing::Numbered("Enzyme", k) + "                GAATTC\n";
  WriteFile(directory_ / "big.enz", big);
  fs::create_directory(directory_ / "folder.enz");
  // The unreadable operands stand before and after the good one, so the run has to go on past the
  // first error and still report the last.
  const EnzcatResult result = Run({"check", "missing.enz", "big.enz", "folder.enz"});
  // big.enz alone has a finding, which would give 1; the unreadable files raise the status to 2.
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.out.find("big.enz:301:1: more than 300 entries"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("big.enz: 301 entries"), std::string::npos);
  EXPECT_NE(result.err.find("enzcat: missing.enz: No such file or directory"), std::string::npos);
  EXPECT_NE(result.err.find("enzcat: folder.enz: Is a directory"), std::string::npos);
}

// Within 80 columns: every entry is in ALL.ENZ, so the table names the other subfiles.
TEST_F(Enzcat, TableListsEveryEntryWithItsAnalysis) {
  Copy(kRebase / "freezer.enz", "freezer.enz");
  const EnzcatResult result = Run({"check", "--table", "freezer.enz"});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.out.starts_with(
      "name                     site                      pal len subfiles\n"
      "AccI                     GTVWAC                    yes   5 ALLSYMM       5BASE\n"))
      << result.out;
  // A letter that stands for two bases counts half in the length: TCCPAC has five plain bases and
  // P, so 5.5, and GTVWAC above has four plain bases and two such letters, so 5. Both reach 5BASE
  // but not 6BASE, and MmeI, not being palindromic, is not in ALLSYMM either.
  EXPECT_NE(result.out.find(
                "MmeI                     TCCPAC                    no  5.5               5BASE\n"),
            std::string::npos)
      << result.out;
}

// The installed examples, used as the manual shows them, give a short answer: the sample
// catalogue agrees with the demonstration withrefm file, and the freezer's list is found whole.
TEST_F(Enzcat, TheInstalledExamplesWorkAsTheManualShows) {
  const std::string demonstration = (kExamples / "sample.withrefm").string();
  const EnzcatResult checked =
      Run({"check", "--against", demonstration, (kExamples / "enzymes.enz").string()});
  EXPECT_EQ(checked.status, 0) << checked.out;
  // The summary wraps at 80 columns, wherever the examples are installed.
  // Put together a character at a time: GCC 12 at -O3 misjudges a replace in a string, and a
  // path + a literal (-Wrestrict).
  std::string summary;
  // Undoes the wrapping: a newline followed by two spaces becomes one space, so "findings;\n
  // against" reads "findings; against". The final newline has no indent after it and is kept. Near
  // the end compare looks at fewer than three characters and simply does not match.
  for (std::size_t k = 0; k < checked.out.size(); ++k) {
    if (checked.out.compare(k, 3, "\n  ") == 0) {
      summary += ' ';
      // Skips the two spaces of the indent; the loop's own step passes the newline.
      k += 2;
    } else {
      summary += checked.out[k];
    }
  }
  std::string expected = (kExamples / "enzymes.enz").string();
  expected +=
      ": 121 entries, 115 palindromic, 76 in 6BASE.ENZ, 93 in 5BASE.ENZ, 0 findings; "
      "against REBASE: 121 agree, 0 differ, 0 not in REBASE\n";
  EXPECT_EQ(summary, expected);
  const EnzcatResult imported = Run({"import", "--names", (kExamples / "freezer.txt").string(),
                                     "-o", "freezer.enz", demonstration});
  EXPECT_EQ(imported.status, 0) << imported.err;
  // The next test expects the same fixture from another withrefm file, so both sources have to
  // give the same bytes for the freezer's list.
  EXPECT_EQ(ReadFile(directory_ / "freezer.enz"), ReadFile(kRebase / "freezer.enz"));
}

TEST_F(Enzcat, ImportWritesTheListedEnzymesThatCheckPassesAndEnzsplitConverts) {
  const EnzcatResult result = Run({"import", "--names", (kExamples / "freezer.txt").string(), "-o",
                                   "freezer.enz", kTestWithrefm.string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(ReadFile(directory_ / "freezer.enz"), ReadFile(kRebase / "freezer.enz"));

  const EnzcatResult checked = Run({"check", "freezer.enz"});
  EXPECT_EQ(checked.status, 0) << checked.out;
  // The catalogue just imported is the converter's input, so this step also shows that the
  // converter accepts what import writes.
  const ProcessResult converted = RunProcess({kBinary, "freezer.enz"}, directory_.path(), "\r");
  EXPECT_EQ(converted.exitStatus, 0);
  // Equal byte for byte: the imported order, padding and line ends come through the conversion
  // unchanged.
  EXPECT_EQ(ReadFile(directory_ / "ALL.ENZ"), ReadFile(kRebase / "freezer.enz"));
  EXPECT_NE(ReadFile(directory_ / "5BASE.ENZ").find("Hinc2                   GTQ/PAC\r\n"),
            std::string::npos);
}

TEST_F(Enzcat, ImportReportsEachSkippedEnzymeAndWritesTheRest) {
  const EnzcatResult result = Run({"import", kTestWithrefm.string()});
  // Skipped enzymes do not raise the status when no list asked for them; with --names, leaving out
  // a listed enzyme gives 1 in the tests below.
  EXPECT_EQ(result.status, 0);
  // One line for each enzyme written; the skipped ones appear on standard error and leave no line
  // here.
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 26);
  const std::string file = kTestWithrefm.string();
  for (const char* skipped :
       {":47: AVeryLongEnzymeNameBeyondColumn24 skipped: name longer than the 24 columns of "
        "the name field (33 bytes)",
        ":92: Bsp1286I skipped: IUPAC D (A, G or T) has no code here",
        ":110: CjeNIII skipped: unknown site (?)",
        ":157: LongSiteI skipped: site does not fit columns 25-49",
        ":211: TwoSitesI skipped: more than one site",
        ":256: HaeIII skipped: the name appears again (the record on line 139 is kept)"}) {
    EXPECT_NE(result.err.find(file + skipped), std::string::npos) << result.err;
  }
}

// A cut in parentheses within the site becomes the slash where the other strand is cut at the
// mirror place, as a slash says (AciI, GsaI); any other is left out and named (SimI, ZeroCutI,
// InsideBeforeI), as a cut outside the site is (AlwI, BaeI).
TEST_F(Enzcat, ImportWritesCutsThatRebaseGivesInParenthesesWhenASlashSaysThem) {
  const EnzcatResult result = Run({"import", kTestWithrefm.string()});
  // The name is padded to 24 columns, so the site starts in column 25. A slash after base k of a
  // site of n bases puts the other strand's cut after base n - k: C/CGC means 1 and 3, CCCAG/C
  // means 5 and 1.
  for (const char* line :
       {"AciI                    C/CGC\r\n", "GsaI                    CCCAG/C\r\n",
        "SimI                    GGGTC\r\n", "ZeroCutI                GGATG\r\n",
        "InsideBeforeI           GATC\r\n", "AlwI                    GGATC\r\n",
        "BaeI                    ACNNNNGTAQC\r\n"}) {
    EXPECT_NE(result.out.find(line), std::string::npos) << line;
  }
  // AlwI and BaeI are not counted here, because cuts outside the site have a message of their own.
  // The names come in alphabetical order, not in that of the records.
  EXPECT_NE(result.err.find("enzcat: 3 enzymes written without the cut REBASE gives, since a "
                            "catalogue's\n  slash cuts the other strand at the mirror place and "
                            "REBASE cuts it elsewhere:\n  InsideBeforeI, SimI, ZeroCutI\n"),
            std::string::npos)
      << result.err;
}

TEST_F(Enzcat, ImportUnderstandsNamesAsLabsWriteThem) {
  WriteFile(directory_ / "list.txt",
            "BamHI-HF\nHind3\nHindIII\nECORI\nNcol\nSal 1\nHaeIII\nBsaI-HFv2\n");
  // A relative path, so that the wrapped summary does not depend on where the tree stands.
  Copy(kTestWithrefm, "test.withrefm");
  const EnzcatResult result = Run({"import", "--names", "list.txt", "test.withrefm"});
  EXPECT_EQ(result.status, 1) << "Ncol is missing and HindIII stands twice";
  // Six entries, although the summary below says that 7 of 8 names were written: Hind3 and HindIII
  // share one entry and both count. The entry bears the spelling listed first.
  EXPECT_EQ(result.out,
            "BamHI-HF                G/GATCC\r\n"
            "BsaI-HFv2               GGTCTC\r\n"
            "ECORI                   G/AATTC\r\n"
            "HaeIII                  GG/CC\r\n"
            "Hind3                   A/AGCTT\r\n"
            "Sal 1                   G/TCGAC\r\n");
  const std::string file = "test.withrefm";
  EXPECT_EQ(result.err,
            file +
                ":256: HaeIII skipped: the name appears again (the record on line 139 "
                "is kept)\n" +
                "list.txt:1: BamHI-HF taken as BamHI\n"
                "list.txt:3: HindIII is the same enzyme as Hind3 on line 2 (REBASE's "
                "HindIII): written once\n"
                "list.txt:4: ECORI taken as EcoRI\n"
                "list.txt:5: Ncol is not in " +
                file +
                "; did you mean NcoI?\n"
                "list.txt:6: Sal 1 taken as SalI\n"
                "list.txt:8: BsaI-HFv2 taken as BsaI\n"
                "enzcat: 1 enzyme written without the cut REBASE gives outside the "
                "site, since a\n  catalogue marks only a cut inside it: BsaI-HFv2\n"
                "enzcat: 7 of 8 listed names written; left out: Ncol (not in test.withrefm)\n");
}

TEST_F(Enzcat, ImportSelectsCommercialEnzymesAndIntersectsWithTheList) {
  // One name that can be written, then one for each reason to leave a name out: not sold, not in
  // the file, no code for its site.
  WriteFile(directory_ / "list.txt", "EcoR1\nSth132I\nNoSuchI\nBsp1286I\n");
  Copy(kTestWithrefm, "test.withrefm");
  EnzcatResult result = Run({"import", "--commercial", kTestWithrefm.string()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out.find("Sth132I"), std::string::npos) << "sold by nobody";
  EXPECT_NE(result.out.find("EcoRI                   G/AATTC\r\n"), std::string::npos);

  result = Run({"import", "--supplier", "R", kTestWithrefm.string()});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find("ZeroCutI"), std::string::npos) << "sold by R alone";
  EXPECT_EQ(result.out.find("NcoI"), std::string::npos) << "sold by B and N";

  result = Run({"import", "--commercial", "--names", "list.txt", "test.withrefm"});
  EXPECT_EQ(result.status, 1) << "a listed name is missing, one listed enzyme skipped";
  EXPECT_EQ(result.out, "EcoR1                   G/AATTC\r\n");
  EXPECT_NE(result.err.find("list.txt:3: NoSuchI is not in"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("Bsp1286I skipped"), std::string::npos) << result.err;
  // The names left out are grouped by reason and so do not follow the list's order; the text also
  // pins where the summary wraps.
  EXPECT_NE(
      result.err.find("1 of 4 listed names written; left out: NoSuchI (not in test.withrefm);\n"
                      "  Bsp1286I (cannot be written); Sth132I (not sold by the "
                      "suppliers chosen)\n"),
      std::string::npos)
      << "the summary names every listed enzyme left out, with its reason";
}

TEST_F(Enzcat, ImportWritesNothingForAMalformedFileOrMoreThan300Enzymes) {
  // An earlier catalogue under the output name: the refused imports below must leave it exactly as
  // it is.
  WriteFile(directory_ / "kept.enz", "kept\r\n");
  WriteFile(directory_ / "broken.withrefm",
            "header\n\n<1>EcoRI\n<2>\n<4>\n<5>\n<6>\n<7>B\n<8>\n\n");
  EnzcatResult result = Run({"import", "-o", "kept.enz", "broken.withrefm"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err,
            "broken.withrefm:3: not a withrefm file as expected: the record of EcoRI has no <3> "
            "line (every record has <1> to <8>: is the file cut short?); nothing written\n");
  EXPECT_EQ(ReadFile(directory_ / "kept.enz"), "kept\r\n");

  std::string many = "header\n\n";
  // Every enzyme is sold by N, and each third one (k = 0, 3, up to 300) by B too, which makes 301
  // for N and 101 for B, the numbers expected below.
  for (int k = 0; k < 301; ++k) {
    many += "<1>Enz" + std::to_string(k) + "\n<2>\n<3>GAATTC\n<4>\n<5>\n<6>\n<7>" +
            (k % 3 == 0 ? "BN" : "N") + "\n<8>\n\n";
  }
  WriteFile(directory_ / "many.withrefm", many);
  result = Run({"import", "-o", "kept.enz", "many.withrefm"});
  // A status of its own for too many enzymes, apart from 2 for a file that cannot be understood.
  EXPECT_EQ(result.status, 3);
  EXPECT_NE(result.err.find("301 enzymes selected; a catalogue holds at most 300"),
            std::string::npos);
  EXPECT_NE(result.err.find("  --supplier B: 101\n  --supplier N: 301\n"), std::string::npos)
      << "each supplier letter with the number it would give: " << result.err;
  EXPECT_EQ(ReadFile(directory_ / "kept.enz"), "kept\r\n");
  // Under a selection, each letter's number is still what --supplier L alone would write: X's
  // five enzymes that N does not sell count too.
  std::string others = many;
  for (int k = 0; k < 5; ++k) {
    others += "<1>Other" + std::to_string(k) + "\n<2>\n<3>GGATCC\n<4>\n<5>\n<6>\n<7>X\n<8>\n\n";
  }
  WriteFile(directory_ / "others.withrefm", others);
  // N alone still selects 301 enzymes, so the import is refused again, and the table has to count
  // X's five from outside that selection.
  result = Run({"import", "--supplier", "N", "-o", "kept.enz", "others.withrefm"});
  EXPECT_EQ(result.status, 3);
  EXPECT_NE(result.err.find("  --supplier B: 101\n  --supplier N: 301\n  --supplier X: 5\n"),
            std::string::npos)
      << result.err;
  // Exactly as many as a catalogue holds are written.
  many = many.substr(0, many.rfind("<1>Enz300"));
  // Cutting the text at the last record leaves Enz0 to Enz299, exactly 300.
  WriteFile(directory_ / "many.withrefm", many);
  result = Run({"import", "-o", "kept.enz", "many.withrefm"});
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string written = ReadFile(directory_ / "kept.enz");
  // The successful import replaces the old contents rather than adding to them: with the line
  // "kept" still there the count would be 301.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 300);
  // Runs after the refused imports as well as the successful one, so it covers what each of them
  // may leave. The dot at the end of the prefix keeps kept.enz itself from matching.
  for (const auto& entry : fs::directory_iterator(directory_.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("kept.enz."))
        << "no temporary file left: " << entry.path();
  }
}

// The command line's errors and help as a user meets them (every case: command_line_test).
TEST_F(Enzcat, UsageErrorsAndInformation) {
  // The catalogue named is a good one, so the status 2 comes from the misspelt option alone, and
  // nothing is checked before the error.
  const EnzcatResult wrong = Run({"check", "--tabel", (kExamples / "enzymes.enz").string()});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err, "enzcat check: unknown option --tabel\nTry 'enzcat check --help'.\n");
  EnzcatResult help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: enzcat COMMAND [OPTION]... FILE...\n")) << help.out;
  EnzcatResult version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  // Just the beginning is compared, so a new version number does not break the test.
  EXPECT_TRUE(version.out.starts_with("enzcat ")) << version.out;
}

TEST_F(Enzcat, CheckAgainstRebaseReportsEveryDifferenceOnceWithItsLine) {
  const fs::path refresh = kFixtures / "refresh";
  Copy(refresh / "lab.enz", "lab.enz");
  Copy(refresh / "current.withrefm", "current.withrefm");
  Copy(kExamples / "enzymes.enz", "enzymes.enz");
  EnzcatResult result = Run({"check", "--against", "current.withrefm", "lab.enz"});
  EXPECT_EQ(result.status, 1);
  // The bare names given to Run matter here, as the expected report is compared whole.
  EXPECT_EQ(result.out, ReadFile(refresh / "lab.expected"));
  EXPECT_EQ(result.err, "");

  // Read once for several catalogues; one without differences from REBASE has no findings.
  WriteFile(directory_ / "agrees.enz", "EcoR1                   G/AATTC\r\n");
  result = Run({"check", "--against", "current.withrefm", "agrees.enz", "lab.enz"});
  // The status covers all the catalogues: agrees.enz has no findings, but those of lab.enz still
  // give 1.
  EXPECT_EQ(result.status, 1);
  // GAATTC has six bases and is counted in both 6BASE and 5BASE. The singular forms "1 entry" and
  // "1 agrees" are checked too.
  EXPECT_TRUE(
      result.out.starts_with("agrees.enz: 1 entry, 1 palindromic, 1 in 6BASE.ENZ, 1 in "
                             "5BASE.ENZ, 0 findings;\n  against REBASE: 1 agrees, 0 differ, 0 "
                             "not in REBASE\n"))
      << result.out;

  result = Run({"check", "--against", "lab.enz", "agrees.enz"});
  EXPECT_EQ(result.status, 2) << "a catalogue is no withrefm file";
  EXPECT_EQ(result.err,
            "enzcat: lab.enz is a catalogue, not REBASE's withrefm file or EMBOSS's pattern "
            "file\n");
}

// The yearly refresh: check against the new release, rebuild with the catalogue as the list,
// see what changes downstream, convert.
TEST_F(Enzcat, RefreshRebuildsTheCatalogueWithTheLabsNamesAndDiffSaysWhatChanges) {
  const fs::path refresh = kFixtures / "refresh";
  Copy(refresh / "lab.enz", "lab.enz");
  Copy(refresh / "current.withrefm", "current.withrefm");
  // A catalogue serves as the list of names: the lab's spellings are kept, while sites and cuts
  // come from the withrefm file.
  EnzcatResult result = Run({"import", "--names", "lab.enz", "-o", "new.enz", "current.withrefm"});
  EXPECT_EQ(result.status, 1) << "Ncol is missing and Bsp1286I cannot be written";
  // Entries are sorted by byte value, capitals before small letters, which is why ECORV stands
  // before EcoR1.
  EXPECT_EQ(ReadFile(directory_ / "new.enz"),
            "AciI                    C/CGC\r\n"
            "AlwI                    GGATC\r\n"
            "BamH1                   G/GATCC\r\n"
            "BsaI-HF                 GGTCTC\r\n"
            "ECORV                   GAT/ATC\r\n"
            "EcoR1                   G/AATTC\r\n"
            "Hinc2                   GTQ/PAC\r\n");

  result = Run({"diff", "lab.enz", "new.enz"});
  // As with the usual diff, 1 means that differences were found and 2, tested below, that a file
  // could not be read.
  EXPECT_EQ(result.status, 1);
  // The counts add up: the old nine entries are 2 gone, 4 changed and 3 the same, and the new
  // seven are the last two groups. Hinc2 enters ALLSYMM because P, unlike the R before it, pairs
  // with Q, so GTQPAC reads the same on both strands.
  EXPECT_EQ(result.out,
            // The sites padded, so that what changed lines up.
            "~ AciI                    CCGC    -> C/CGC     cut changed, lines 1 and 1;\n"
            "    the same subfiles\n"
            "~ AlwI                    GGA/TC  -> GGATC     cut changed, lines 2 and 2;\n"
            "    the same subfiles\n"
            "~ BamH1                   GG/ATCC -> G/GATCC   cut changed, lines 3 and 3;\n"
            "    the same subfiles\n"
            "- Bsp1286I                GDGCH/C              only in lab.enz:5; leaves ALL.ENZ\n"
            "~ Hinc2                   GTQRAC  -> GTQ/PAC\n"
            "    site and cut changed, lines 8 and 7; enters ALLSYMM.ENZ\n"
            "- Ncol                    C/CATGG              only in lab.enz:9;\n"
            "    leaves ALL.ENZ ALLSYMM.ENZ 6BASE.ENZ 5BASE.ENZ\n"
            "lab.enz -> new.enz: 2 only in the old, 0 only in the new, 0 renamed, 4 changed,\n"
            "  3 the same\n");

  // AlwI now stands without a slash, since its cut lies outside the site, and check does not count
  // that as a difference.
  result = Run({"check", "--against", "current.withrefm", "new.enz"});
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(Run({"diff", "lab.enz", "absent.enz"}).status, 2);
  const ProcessResult converted = RunProcess({kBinary, "new.enz"}, directory_.path(), "\r");
  EXPECT_EQ(converted.exitStatus, 0);
  // The import's output is already in the form the converter writes, so ALL.ENZ repeats it byte
  // for byte.
  EXPECT_EQ(ReadFile(directory_ / "ALL.ENZ"), ReadFile(directory_ / "new.enz"));
}

// Two catalogues and what diff must say of them. The name becomes part of the test's name, so it
// has to be unique and made of letters and digits.
struct DiffCase {
  const char* name;
  std::string before, after;
  int status;
  const char* line;  // a line of the report
};

// Joins the fixture to the parameter interface, so that a TEST_P can use Run and the directory.
class EnzcatDiff : public Enzcat, public ::testing::WithParamInterface<DiffCase> {};

TEST_P(EnzcatDiff, TellsWhatChangesDownstream) {
  // The expected texts quote these two names, for instance "only in new.enz:1".
  WriteFile(directory_ / "old.enz", GetParam().before);
  WriteFile(directory_ / "new.enz", GetParam().after);
  const EnzcatResult result = Run({"diff", "old.enz", "new.enz"});
  EXPECT_EQ(result.status, GetParam().status) << result.err;
  // Searched for within the output, not compared whole; a case may hold a newline and so also fix
  // where the report wraps.
  EXPECT_NE(result.out.find(GetParam().line), std::string::npos) << result.out;
}

// An empty old catalogue counts as one with no entries. In the Sfi1 case N adds nothing to the
// length: GGCCNNNNNGGCC has 8 bases that count and GGCCNNNNNG has 5, so it leaves 6BASE but stays
// in 5BASE, and it is no longer palindromic. The note in the last case spoils the symmetry but
// takes no bases away, so ALLSYMM is the one subfile left.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnzcatDiff,
    ::testing::Values(
        DiffCase{"SameButForLineEnds", "EcoR1                   G/AATTC\r\n",
                 "EcoR1                   G/AATTC\n", 0,
                 "0 only in the old, 0 only in the new, 0 renamed, 0 changed,\n  1 the same"},
        DiffCase{"OnlyInNew", "", "PstI                    CTGCA/G\r\n", 1,
                 "+ PstI                    CTGCA/G              only in new.enz:1;\n"
                 "    enters ALL.ENZ ALLSYMM.ENZ 6BASE.ENZ 5BASE.ENZ"},
        DiffCase{"SiteLeavesTwoSubfiles", "Sfi1                    GGCCNNNN/NGGCC\r\n",
                 "Sfi1                    GGCCNNNN/NG\r\n", 1,
                 "site changed, lines 1 and 1; leaves ALLSYMM.ENZ 6BASE.ENZ"},
        DiffCase{"ANoteInTheSiteColumnsIsPartOfTheSite", "EcoR1                   G/AATTC\r\n",
                 "EcoR1                   G/AATTC  ; note\r\n", 1,
                 "~ EcoR1                   G/AATTC         -> G/AATTC  ; note\n"
                 "    site changed, lines 1 and 1; leaves ALLSYMM.ENZ"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enzsplit::testing
