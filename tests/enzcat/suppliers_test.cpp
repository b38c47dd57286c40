// enzcat suppliers: each letter's count is what `import --supplier LETTER` alone writes, in both
// of REBASE's layouts, so a user can pick a selection that fits in one step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "enzcat/enzcat_command.h"
#include "tests/support/command_fixture.h"

namespace enzsplit::enzcat {
namespace {

class Suppliers : public CommandTest {
 protected:
  Suppliers() {
    for (const char* name : {"embossre.enz", "embossre.ref", "embossre.sup"}) {
      files_.SetFile(name, testing::ReadFile(std::string(ENZSPLIT_FIXTURES "/emboss/") + name));
    }
  }
  int Run(std::vector<std::string> arguments) { return RunEnzcat(Io(), arguments); }
  // How many catalogue lines `import` writes with these options.
  long Imported(const std::string& file, std::vector<std::string> options) {
    options.insert(options.begin(), "import");
    options.push_back(file);
    EXPECT_EQ(Run(options), 0) << Err();
    const std::string out = Out();
    return std::count(out.begin(), out.end(), '\n');
  }
};

TEST_F(Suppliers, EachCountIsWhatImportWritesForThatLetterAlone) {
  for (const std::string file : {"test.withrefm", "embossre.enz"}) {
    SCOPED_TRACE(file);
    ASSERT_EQ(Run({"suppliers", file}), 0) << Err();
    const std::string listed = Out();
    EXPECT_EQ(listed.substr(0, listed.find('\n')), "letter  enzymes  supplier");
    for (const std::string letter : {"B", "N", "R"}) {
      const std::string row = "\n" + letter + " ";
      const std::size_t at = listed.find(row);
      ASSERT_NE(at, std::string::npos) << listed;
      const long count = std::stol(listed.substr(at + row.size()));
      EXPECT_EQ(count, Imported(file, {"--supplier", letter})) << letter;
    }
    const long commercial = Imported(file, {"--commercial"});
    // Put together piece by piece: GCC 12's -Wrestrict misjudges "\n" + a temporary at -O3.
    std::string commercialRow = "\n";
    commercialRow += std::to_string(commercial);
    commercialRow += " enzymes sold by some supplier (--commercial)\n";
    EXPECT_NE(listed.find(commercialRow), std::string::npos) << listed;
  }
}

TEST_F(Suppliers, ListsHeaderLettersWithoutEnzymesAndLettersTheHeaderLacks) {
  // Supplier X is listed but sells nothing; Q sells EcoRI but is not listed.
  std::string withrefm = *files_.File("test.withrefm");
  withrefm.replace(withrefm.find("                R        Example Supplies Three\n"), 0,
                   "                X        Example Supplies Four\n");
  withrefm.replace(withrefm.find("<7>BNR\n"), 7, "<7>BNRQ\n");
  files_.SetFile("odd.withrefm", withrefm);
  ASSERT_EQ(Run({"suppliers", "odd.withrefm"}), 0) << Err();
  EXPECT_NE(Out().find("\nX             0  Example Supplies Four\n"), std::string::npos) << Out();
  EXPECT_NE(Out().find("\nQ             1  (not in the file's list of suppliers)\n"),
            std::string::npos)
      << Out();
}

TEST_F(Suppliers, RefusesAPatternFileWhoseLettersCannotBeTold) {
  files_.SetFile("patterns.txt", *files_.File("embossre.enz"));
  EXPECT_EQ(Run({"suppliers", "patterns.txt"}), 2);
  EXPECT_EQ(Out(), "");
  EXPECT_NE(Err().find("--reference"), std::string::npos) << Err();
  EXPECT_EQ(Run({"suppliers", "--reference", "embossre.ref", "patterns.txt"}), 0) << Err();
}

}  // namespace
}  // namespace enzsplit::enzcat
