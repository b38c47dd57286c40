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

struct UsageCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* error;    // the first line on standard error
  const char* command;  // in "Try 'enzcat COMMAND --help'."
};

class WrongCommandLine : public CommandTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(WrongCommandLine, IsOneLineAndAPointerToTheHelpAndDoesNothing) {
  files_.SetFile("lab.enz", "kept\r\n");
  const std::vector<std::string> before = files_.Paths();
  EXPECT_EQ(RunEnzcat(Io(), GetParam().arguments), 2);
  const std::string where =
      *GetParam().command ? std::string("enzcat ") + GetParam().command : std::string("enzcat");
  EXPECT_EQ(Err(), where + ": " + GetParam().error + "\nTry '" + where + " --help'.\n");
  EXPECT_EQ(Out(), "");
  EXPECT_EQ(*files_.File("lab.enz"), "kept\r\n");
  EXPECT_EQ(files_.Paths().size(), before.size() + 2) << "only the two pipes are new";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrongCommandLine,
    ::testing::Values(
        UsageCase{"NoCommand", {}, "a command is needed: check, import or diff", ""},
        UsageCase{"UnknownCommand",
                  {"frobnicate"},
                  "unknown command frobnicate (check, import or diff)",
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
        UsageCase{"EmptySupplier",
                  {"import", "--supplier", "", "test.withrefm"},
                  "--supplier needs supplier letters",
                  "import"},
        UsageCase{"TwoWithrefmFiles",
                  {"import", "test.withrefm", "lab.enz"},
                  "one withrefm file is needed",
                  "import"},
        UsageCase{
            "DiffOfOne", {"diff", "lab.enz"}, "two catalogues are needed, OLD and NEW", "diff"}),
    [](const auto& info) { return std::string(info.param.name); });

using CommandLine = CommandTest;

TEST_F(CommandLine, EachCommandHasItsOwnHelpWithinEightyColumns) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--help"}, {"check", "--help"}, {"import", "lab.enz", "--help"}, {"diff", "--help"}}) {
    EXPECT_EQ(RunEnzcat(Io(), arguments), 0) << arguments[0];
    const std::string help = Out();
    const std::string usage =
        arguments.size() == 1 ? "Usage: enzcat COMMAND" : "Usage: enzcat " + arguments[0];
    EXPECT_TRUE(help.starts_with(usage)) << help;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  }
  EXPECT_EQ(Err(), "");
}

TEST_F(CommandLine, UnderstandsTheUsualOptionFormsAndTheEndOfOptions) {
  files_.SetFile("list.txt", "EcoRI\n");
  files_.SetFile("-o", "not an option but a file\n");
  EXPECT_EQ(RunEnzcat(Io(), {"import", "--names=list.txt", "-olab.enz", "--", "test.withrefm"}), 0)
      << Err();
  EXPECT_EQ(*files_.File("lab.enz"), "EcoRI                   G/AATTC\r\n");
  // After "--" an argument that looks like an option is a file.
  EXPECT_EQ(RunEnzcat(Io(), {"check", "--", "-o"}), 1) << Err();
  EXPECT_NE(Out().find("-o: 1 entry, "), std::string::npos) << Out();
}

TEST_F(CommandLine, AHyphenIsStandardInput) {
  files_.SetFile("/dev/stdin", testing::ReadFile(ENZSPLIT_FIXTURES "/rebase/test.withrefm"));
  files_.SetFile("list.txt", "EcoRI\n");
  EXPECT_EQ(RunEnzcat(Io(), {"import", "--names", "list.txt", "-o", "lab.enz", "-"}), 0) << Err();
  EXPECT_EQ(*files_.File("lab.enz"), "EcoRI                   G/AATTC\r\n");
  files_.SetFile("/dev/stdin", "EcoRI                   G/AATTC\r\n");
  EXPECT_EQ(RunEnzcat(Io(), {"check", "-"}), 0) << Err();
  EXPECT_NE(Out().find("/dev/stdin: 1 entry, 1 palindromic"), std::string::npos) << Out();
}

}  // namespace
}  // namespace enzsplit::enzcat
