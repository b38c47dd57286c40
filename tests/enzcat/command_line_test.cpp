// enzcat's command line as a Unix tool: a wrong one is one line and a pointer to the help, and
// nothing is read or written; each command has its own help; the usual option forms work.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "enzcat/enzcat_command.h"
#include "tests/support/command_fixture.h"

namespace enzsplit::enzcat {
namespace {

// Runs enzcat's whole command line through RunEnzcat on the fixture's in-memory file system, then
// checks the exit status, both output streams and the files left behind. Tables of cases feed two
// parameterised tests, one for refused command lines and one for "-" as an input; plain tests
// cover the help, the option forms and binary input. A test sets up its files first, passes Io()
// to the run, and reads Out() and Err() afterwards. The statuses expected here are 0 for success,
// 1 where check has findings or diff finds differences, and 2 for a command line or an input that
// is refused.
struct UsageCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* error;    // the first line on standard error
  const char* command;  // in "Try 'enzcat COMMAND --help'."
};

// CommandTest brings the files, Io(), Out() and Err(). WithParamInterface adds only GetParam(),
// because TestWithParam would bring in a second ::testing::Test base beside the one CommandTest
// has.
class WrongCommandLine : public CommandTest, public ::testing::WithParamInterface<UsageCase> {};

// Many cases name files that are not set up here, such as s.fa or a.withrefm. A run that opened
// them before it had judged its arguments would report a missing file instead of the expected
// error, so the cases also hold the order: arguments first, files after.
TEST_P(WrongCommandLine, IsOneLineAndAPointerToTheHelpAndDoesNothing) {
  // The text is no enzyme entry on purpose. A check that got as far as reading it would print its
  // summary, and the empty standard output expected below would fail.
  files_.SetFile("lab.enz", "kept\r\n");
  // Taken before Io() is called, so that the two pipes for the standard streams are not yet among
  // the paths; the count at the end relies on this.
  const std::vector<std::string> before = files_.Paths();
  EXPECT_EQ(RunEnzcat(Io(), GetParam().arguments), 2);
  // An empty command means that none was recognised, so the message and the hint name enzcat
  // alone. With "check" the prefix is "enzcat check", and the hint becomes "Try 'enzcat check
  // --help'."
  const std::string where =
      *GetParam().command ? std::string("enzcat ") + GetParam().command : std::string("enzcat");
  // Compares the whole of standard error, not a part of it: a second complaint about the same
  // arguments, or a warning before the error, fails the case. MisspeltOption, for one, must give
  // exactly "enzcat check: unknown option --tabel" and then "Try 'enzcat check --help'."
  EXPECT_EQ(Err(), where + ": " + GetParam().error + "\nTry '" + where + " --help'.\n");
  EXPECT_EQ(Out(), "");
  // OutTwice names lab.enz as its first -o, so this also shows that the output is not replaced
  // before the second -o is refused.
  EXPECT_EQ(*files_.File("lab.enz"), "kept\r\n");
  // Counts the paths, so a temporary file or a new output such as other.enz shows up even though
  // no case names what was left.
  EXPECT_EQ(files_.Paths().size(), before.size() + 2) << "only the two pipes are new";
}

// Standard input is counted over options and operands together: "--reference - --rebase
// embossre.enz - s.fa" uses it twice and is refused. Repeats are counted across spellings too, as
// "-o lab.enz" and "-oother.enz" are the same option. In the control character case ESC (0x1b) is
// shown as "^[", and the "[31m" after it stays, which gives "^[[31m". Each case's name becomes
// part of a test name, so GoogleTest needs it unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrongCommandLine,
    ::testing::Values(
        UsageCase{
            "NoCommand", {}, "a command is needed: check, import, diff, suppliers or map", ""},
        UsageCase{"UnknownCommand",
                  {"frobnicate"},
                  "unknown command frobnicate (check, import, diff, suppliers or map)",
                  ""},
        UsageCase{
            "MisspeltOption", {"check", "--tabel", "lab.enz"}, "unknown option --tabel", "check"},
        UsageCase{
            "UnknownShortOption", {"import", "-x", "test.withrefm"}, "unknown option -x", "import"},
        UsageCase{"NoCatalogue", {"check"}, "a catalogue to check is needed", "check"},
        UsageCase{"TableOfTwo",
                  {"check", "--table", "lab.enz", "lab.enz"},
                  "--table takes one catalogue",
                  "check"},
        UsageCase{"TableAgainst",
                  {"check", "--table", "--against", "test.withrefm", "lab.enz"},
                  "--table and --against do not go together",
                  "check"},
        UsageCase{"StandardInputTwice",
                  {"check", "-", "-"},
                  "standard input (-) can be read only once",
                  "check"},
        UsageCase{"StandardInputForTheCatalogueAndAgainst",
                  {"check", "--against", "-", "-"},
                  "standard input (-) can be read only once",
                  "check"},
        UsageCase{"StandardInputForWithrefmAndNames",
                  {"import", "--names", "-", "-"},
                  "standard input (-) can be read only once",
                  "import"},
        UsageCase{"StandardInputForBothCatalogues",
                  {"diff", "-", "-"},
                  "standard input (-) can be read only once",
                  "diff"},
        UsageCase{"NamesWithoutAFile",
                  {"import", "test.withrefm", "--names"},
                  "option --names needs a value",
                  "import"},
        UsageCase{"EmptyNames",
                  {"import", "--names=", "test.withrefm"},
                  "--names needs a file name",
                  "import"},
        UsageCase{"OutTwice",
                  {"import", "-o", "lab.enz", "-oother.enz", "test.withrefm"},
                  "-o given twice",
                  "import"},
        UsageCase{"SupplierTwice",
                  {"import", "--supplier", "N", "--supplier", "R", "test.withrefm"},
                  "--supplier given twice (give all letters at once)",
                  "import"},
        UsageCase{"CommercialTwice",
                  {"import", "--commercial", "--commercial", "test.withrefm"},
                  "--commercial given twice",
                  "import"},
        UsageCase{"TableTwice",
                  {"check", "--table", "--table", "lab.enz"},
                  "--table given twice",
                  "check"},
        UsageCase{"AValueForAnOptionWithout",
                  {"import", "--commercial=yes", "test.withrefm"},
                  "option --commercial takes no value",
                  "import"},
        // What the user typed reaches the terminal with its controls made visible.
        UsageCase{"ControlCharactersInACommand",
                  {"bo\x1b[31mgus"},
                  "unknown command bo^[[31mgus (check, import, diff, suppliers or map)",
                  ""},
        UsageCase{"EmptySupplier",
                  {"import", "--supplier", "", "test.withrefm"},
                  "--supplier needs supplier letters",
                  "import"},
        UsageCase{"TwoWithrefmFiles",
                  {"import", "test.withrefm", "lab.enz"},
                  "one withrefm file is needed",
                  "import"},
        UsageCase{
            "DiffOfOne", {"diff", "lab.enz"}, "two catalogues are needed, OLD and NEW", "diff"},
        UsageCase{"SuppliersOfTwo",
                  {"suppliers", "a.withrefm", "b.withrefm"},
                  "one withrefm file is needed",
                  "suppliers"},
        UsageCase{"MapWithoutASequence",
                  {"map", "lab.enz"},
                  "the enzymes' file and a sequence file are needed",
                  "map"},
        UsageCase{"CutsNotANumber",
                  {"map", "--cuts", "one", "lab.enz", "s.fa"},
                  "--cuts takes a number or MIN-MAX, not 'one'",
                  "map"},
        UsageCase{"CutsBackwards",
                  {"map", "--cuts", "3-1", "lab.enz", "s.fa"},
                  "--cuts takes a number or MIN-MAX, not '3-1'",
                  "map"},
        UsageCase{"DigestWithAnEmptyName",
                  {"map", "--digest", "EcoRI,", "lab.enz", "s.fa"},
                  "--digest takes names divided by commas",
                  "map"},
        UsageCase{"TsvWithAPicture",
                  {"map", "--format", "tsv", "--picture", "lab.enz", "s.fa"},
                  "--picture goes with the text output",
                  "map"},
        UsageCase{"SvgWithFragments",
                  {"map", "--format", "svg", "--fragments", "lab.enz", "s.fa"},
                  "--fragments goes with text or tsv (--format svg draws --digest's as a gel)",
                  "map"},
        // A digest's BED and Juicer's file: one digest, and the fragment windows with the lines
        // of fragments only.
        UsageCase{"JuicerWithoutADigest",
                  {"map", "--format", "juicer", "lab.enz", "s.fa"},
                  "--format juicer writes a digest: give --digest A[,B...]",
                  "map"},
        UsageCase{"BedOfTwoDigests",
                  {"map", "--format", "bed", "--digest", "A", "--digest", "B", "lab.enz", "s.fa"},
                  "--format bed writes one digest: give --digest once (a run a digest)",
                  "map"},
        UsageCase{"BedWithFragments",
                  {"map", "--format", "bed", "--digest", "A", "--fragments", "lab.enz", "s.fa"},
                  "--format bed writes a digest's lines in order of place: --fragments (every "
                  "enzyme's) goes with text or tsv",
                  "map"},
        UsageCase{"LengthNotARange",
                  {"map", "--length", "300-", "lab.enz", "s.fa"},
                  "--length takes MIN-MAX, fragment lengths in bases, not '300-'",
                  "map"},
        UsageCase{"LengthWithoutFragments",
                  {"map", "--format", "tsv", "--length", "300-500", "lab.enz", "s.fa"},
                  "--length keeps fragments: give --digest A[,B...] (or --fragments)",
                  "map"},
        UsageCase{"LengthInText",
                  {"map", "--digest", "A", "--length", "300-500", "lab.enz", "s.fa"},
                  "--length keeps fragments as lines: give --format tsv or bed",
                  "map"},
        UsageCase{
            "LengthOfJuicer",
            {"map", "--format", "juicer", "--digest", "A", "--length", "3-5", "lab.enz", "s.fa"},
            "--format juicer writes every site; --length keeps fragments (--format tsv or "
            "bed)",
            "map"},
        UsageCase{"FlankedByOne",
                  {"map", "--flanked-by", "SbfI", "lab.enz", "s.fa"},
                  "--flanked-by takes two enzymes of the digest, A,B, not 'SbfI'",
                  "map"},
        UsageCase{"FlankedByWithoutOneDigest",
                  {"map", "--format", "tsv", "--digest", "A,B", "--digest", "A", "--flanked-by",
                   "A,B", "lab.enz", "s.fa"},
                  "--flanked-by A,B names two enzymes of one digest: give --digest once, without "
                  "--fragments",
                  "map"},
        UsageCase{"FormatUnknown",
                  {"map", "--format", "png", "lab.enz", "s.fa"},
                  "--format takes text, tsv, bed, gff3, juicer or svg, not 'png'",
                  "map"},
        UsageCase{"CircularAndLinear",
                  {"map", "--circular", "--linear", "lab.enz", "s.fa"},
                  "--circular and --linear: one of them, once",
                  "map"},
        UsageCase{"ReferenceTwice",
                  {"map", "--reference", "a.ref", "--reference", "b.ref", "lab.enz", "s.fa"},
                  "--reference given twice",
                  "map"},
        // The pattern file and its reference file, one of them standard input.
        UsageCase{"StandardInputForPatternsAndReference",
                  {"map", "--reference", "-", "-", "s.fa"},
                  "standard input (-) can be read only once",
                  "map"},
        UsageCase{"StandardInputForPatternsReferenceAndCatalogue",
                  {"map", "--reference", "-", "--rebase", "embossre.enz", "-", "s.fa"},
                  "standard input (-) can be read only once",
                  "map"},
        UsageCase{"StandardInputForImportsReference",
                  {"import", "--reference", "-", "-"},
                  "standard input (-) can be read only once",
                  "import"}),
    [](const auto& info) { return std::string(info.param.name); });

using CommandLine = CommandTest;

TEST_F(CommandLine, EachCommandHasItsOwnHelpWithinEightyColumns) {
  // The import entry has an operand before --help, and lab.enz is not set up in this test: the
  // help must win over the operand, without the file being opened.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--help"},
                                             {"check", "--help"},
                                             {"import", "lab.enz", "--help"},
                                             {"diff", "--help"},
                                             {"suppliers", "--help"},
                                             {"map", "--help"}}) {
    // The status is 0 and the text is expected on standard output, since help that was asked for
    // is a result; a wrong command line gives 2 and writes to standard error.
    EXPECT_EQ(RunEnzcat(Io(), arguments), 0) << arguments[0];
    const std::string help = Out();
    // Only the lone "--help" has a single argument, and it gets the general usage line. For the
    // others the first argument is the command, so {"diff", "--help"} must begin with "Usage:
    // enzcat diff".
    const std::string usage =
        arguments.size() == 1 ? "Usage: enzcat COMMAND" : "Usage: enzcat " + arguments[0];
    // Being the very start of the text, this also shows that Out() holds the current run alone;
    // output piled up over the loop would still begin with the general usage at the second
    // command.
    EXPECT_TRUE(help.starts_with(usage)) << help;
    std::istringstream lines(help);
    // The length is in bytes, without the newline that getline removes, so a character of several
    // bytes in the help would count more than once towards the 80.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  }
  EXPECT_EQ(Err(), "");
}

// The first run mixes a long option with "=", a short option with its value attached, and "--"
// before an ordinary operand. The second uses "--" where it decides the meaning.
TEST_F(CommandLine, UnderstandsTheUsualOptionFormsAndTheEndOfOptions) {
  files_.SetFile("list.txt", "EcoRI\n");
  // A file with an option's name, so that the second run can succeed in opening it only if "-o" is
  // taken as an operand.
  files_.SetFile("-o", "not an option but a file\n");
  EXPECT_EQ(RunEnzcat(Io(), {"import", "--names=list.txt", "-olab.enz", "--", "test.withrefm"}), 0)
      << Err();
  // A catalogue line is the name padded to 24 columns, the site with "/" at the cut, and CR LF.
  // Only EcoRI is there, as list.txt selects nothing else.
  EXPECT_EQ(*files_.File("lab.enz"), "EcoRI                   G/AATTC\r\n");
  // After "--" an argument that looks like an option is a file.
  EXPECT_EQ(RunEnzcat(Io(), {"check", "--", "-o"}), 1) << Err();
  // The summary begins with the operand's name, which shows that the file "-o" was read. Its one
  // line counts as an entry, and the status of 1 comes from the findings on it.
  EXPECT_NE(Out().find("-o: 1 entry, "), std::string::npos) << Out();
}

// "-" is standard input for every operand that names an input, and messages name it "-".
struct StandardInputCase {
  // Used as the end of the test's name, so it must be unique among the cases and hold only
  // letters, digits or underscores.
  const char* name;
  std::vector<std::string> arguments;
  std::string standardInput;
  int status;
  const char* output;  // a line of standard output, or what lab.enz holds after an import
};

class StandardInput : public CommandTest,
                      public ::testing::WithParamInterface<StandardInputCase> {};

// All the files are set up for every case, and the arguments choose which input comes from "-" and
// which from a named file.
TEST_P(StandardInput, IsReadForAHyphen) {
  // The commands find "-" under this path in the memory file system. It is a fifo, as standard
  // input is behind a shell pipe.
  files_.AddFifo("/dev/stdin", GetParam().standardInput);
  files_.SetFile("list.txt", "EcoRI\n");
  files_.SetFile("lab.enz", "EcoRI                   G/AATTC\r\n");
  // Has PstI beyond the EcoRI line that the diff case sends as the old catalogue, so that diff has
  // one enzyme to report as only in new.enz and ends with 1.
  files_.SetFile("new.enz",
                 "EcoRI                   G/AATTC\r\nPstI                    CTGCA/G\r\n");
  EXPECT_EQ(RunEnzcat(Io(), GetParam().arguments), GetParam().status) << Err();
  // The import cases write with -o, so their result is in lab.enz and not on standard output. The
  // first argument must therefore be the command, and no case may leave the arguments empty.
  const std::string result = GetParam().arguments[0] == "import" ? *files_.File("lab.enz") : Out();
  // Looks for a part of the result, so a case gives only the text that matters to it; that text
  // may run over a line end, as in CatalogueCheckedAgainst.
  EXPECT_NE(result.find(GetParam().output), std::string::npos) << result;
}

// A whole catalogue of one entry, in the very bytes import writes. GAATTC is its own reverse
// complement, hence the "1 palindromic" that check reports for it.
const std::string kEcoRILine = "EcoRI                   G/AATTC\r\n";

// In NamesList the PstI line can only come from the names on standard input, because list.txt and
// the earlier lab.enz hold EcoRI alone. ENZSPLIT_FIXTURES must be a string literal, as the path is
// joined to it by placing the two side by side.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandardInput,
    ::testing::Values(
        StandardInputCase{"Withrefm",
                          {"import", "--names", "list.txt", "-o", "lab.enz", "-"},
                          testing::ReadFile(ENZSPLIT_FIXTURES "/rebase/test.withrefm"),
                          0,
                          "EcoRI                   G/AATTC\r\n"},
        StandardInputCase{"NamesList",
                          {"import", "--names", "-", "-o", "lab.enz", "test.withrefm"},
                          "PstI\n",
                          0,
                          "PstI                    CTGCA/G\r\n"},
        StandardInputCase{"Catalogue", {"check", "-"}, kEcoRILine, 0, "-: 1 entry, 1 palindromic"},
        StandardInputCase{
            "CatalogueCheckedAgainst",
            {"check", "--against", "test.withrefm", "-"},
            kEcoRILine,
            0,
            "-: 1 entry, 1 palindromic, 1 in 6BASE.ENZ, 1 in 5BASE.ENZ, 0 findings;\n  "
            "against REBASE: 1 agree"},
        StandardInputCase{"AgainstWithrefm",
                          {"check", "--against", "-", "lab.enz"},
                          testing::ReadFile(ENZSPLIT_FIXTURES "/rebase/test.withrefm"),
                          0,
                          "against REBASE: 1 agree"},
        StandardInputCase{
            "OldCatalogue", {"diff", "-", "new.enz"}, kEcoRILine, 1, "only in new.enz"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLine, NamesStandardInputAsAHyphenWhenItIsNoText) {
  // The length is given because a string built from the literal alone would end at the NUL and
  // hold just "Eco". The 8 counts E, c, o, NUL, R, I, CR and LF.
  files_.AddFifo("/dev/stdin", std::string("Eco\0RI\r\n", 8));
  EXPECT_EQ(RunEnzcat(Io(), {"check", "-"}), 2);
  // The name is "-" as the user typed it, not /dev/stdin, and the 1 is the line with the NUL. A
  // fault in an input has the prefix "enzcat:" without the command and no pointer to the help,
  // unlike a wrong command line.
  EXPECT_EQ(Err(), "enzcat: -:1: binary data (a NUL byte): not a text file\n");
}

}  // namespace
}  // namespace enzsplit::enzcat
