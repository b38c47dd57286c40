#pragma once

#include <string>
#include <vector>

#include "enzcat/enzcat_command.h"
#include "tests/support/command_fixture.h"

namespace enzsplit::enzcat {

// A catalogue line: the name in columns 1-24, the site from column 25.
inline std::string Line(std::string name, const std::string& site) {
  name.resize(24, ' ');
  return name + site + "\r\n";
}

// A withrefm record of enzyme `name`: its REBASE site, supplier letters and methylation field.
inline std::string RebaseEnzyme(const std::string& name, const std::string& site,
                                const std::string& sources = "N",
                                const std::string& methylation = "") {
  return "<1>" + name + "\n<2>\n<3>" + site + "\n<4>" + methylation +
         "\n<5>Examplea organismus\n<6>Example collection\n<7>" + sources +
         "\n<8>Test, A. (1979) Example J. 1, 1-2.\n\n";
}

// A withrefm file of `records` (WithrefmRecord's), with two suppliers in its header.
inline std::string Withrefm(const std::string& records) {
  return "REBASE version 906                                   withrefm.906\n\n"
         "REBASE codes for commercial sources of enzymes\n\n"
         "                B        Example Supplies One\n"
         "                N        Example Supplies Two\n\n" +
         records;
}

// The TSV's first line.
inline constexpr const char* kHeader =
    "sequence\tenzyme\tsite_start\tstrand\tcut\tbottom_cut\tends\n";

// The TSV lines of enzyme Enz in sequence s: each of `breaks` ("site_start\tstrand\t...\n")
// with the two columns before it.
inline std::string EnzLines(const std::string& breaks) {
  std::string lines;
  for (std::size_t start = 0; start < breaks.size();) {
    const std::size_t end = breaks.find('\n', start);
    lines += "s\tEnz\t" + breaks.substr(start, end - start + 1);
    start = end + 1;
  }
  return lines;
}

// One enzyme Enz of `site` on one FASTA record s, and its breaks in the TSV.
struct HitCase {
  const char* name;
  std::string site;      // the catalogue's site as it writes it, or REBASE's (rebase)
  std::string sequence;  // a FASTA record's bases
  bool circular;
  std::string breaks;  // the TSV lines after the header, sequence and enzyme left out
  bool rebase = false;
};

class Map : public CommandTest {
 protected:
  int Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "map");
    return RunEnzcat(Io(), arguments);
  }
  // Maps the case's enzyme on its record and expects its breaks.
  void ExpectBreaks(const HitCase& c) {
    files_.SetFile("lab.enz",
                   c.rebase ? Withrefm(RebaseEnzyme("Enz", c.site)) : Line("Enz", c.site));
    files_.SetFile("s.fa", ">s\n" + c.sequence + "\n");
    EXPECT_EQ(Run({"--format", "tsv", c.circular ? "--circular" : "--linear", "lab.enz", "s.fa"}),
              0)
        << Err();
    EXPECT_EQ(Out(), kHeader + EnzLines(c.breaks));
  }
  void SetFixture(const std::string& name) {
    files_.SetFile(name, testing::ReadFile(std::string(ENZSPLIT_FIXTURES "/sequences/") + name));
  }
};

}  // namespace enzsplit::enzcat
