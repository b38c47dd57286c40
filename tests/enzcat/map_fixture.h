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

class Map : public CommandTest {
 protected:
  int Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "map");
    return RunEnzcat(Io(), arguments);
  }
  void SetFixture(const std::string& name) {
    files_.SetFile(name, testing::ReadFile(std::string(ENZSPLIT_FIXTURES "/sequences/") + name));
  }
};

}  // namespace enzsplit::enzcat
