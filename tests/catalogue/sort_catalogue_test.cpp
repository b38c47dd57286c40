#include "catalogue/sort_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/catalogue_builder.h"

namespace enzsplit {
namespace {

using testing::EnzymeLine;
using testing::MakeCatalogue;

std::vector<std::string> LinesOf(const EnzymeCatalogue& catalogue) {
  std::vector<std::string> lines;
  for (int k = 0; k < catalogue.count; ++k) lines.emplace_back(catalogue.lines[k].view());
  return lines;
}

TEST(SortCatalogue, OrdersWholeLinesByCharacterCode) {
  const std::string hinc = EnzymeLine("Hinc2", "GTQ/PAC");
  const std::string hind = EnzymeLine("Hind3", "A/AGCTT");
  const std::string lower = EnzymeLine("aatII", "GACGT/C");
  const std::string digit = EnzymeLine("9th", "GAATTC");
  const std::string high = EnzymeLine("\xc4nzym", "GAATTC");
  const std::string shortName = EnzymeLine("Hin", "GANTC");
  const std::string sameNameLonger = EnzymeLine("Hinc2", "GTQ/PACX");
  EnzymeCatalogue catalogue =
      MakeCatalogue({high, lower, hind, sameNameLonger, hinc, "", digit, shortName});
  SortCatalogue(catalogue);
  // Blank line first, digits before capitals, "Hin " before "Hinc" (blank sorts low), a line
  // before its own extension, capitals before small letters, bytes above 127 last.
  EXPECT_EQ(LinesOf(catalogue), (std::vector<std::string>{"", digit, shortName, hinc,
                                                          sameNameLonger, hind, lower, high}));
}

TEST(SortCatalogue, MovesEachSiteWithItsLine) {
  EnzymeCatalogue catalogue =
      MakeCatalogue({EnzymeLine("Xba1", "T/CTAGA"), EnzymeLine("EcoR1", "G/AATTC"),
                     EnzymeLine("Alu1", "AG/CT"), EnzymeLine("EcoR1", "G/AATTC")});
  SortCatalogue(catalogue);
  const std::vector<std::string> sites = {"AGCT", "GAATTC", "GAATTC", "TCTAGA"};
  for (int k = 0; k < catalogue.count; ++k) {
    EXPECT_EQ(catalogue.sites[k].view(), sites[k]) << "entry " << k + 1;
  }
}

TEST(SortCatalogue, LeavesEntriesBeyondTheCountAlone) {
  EnzymeCatalogue catalogue = MakeCatalogue({"B", "A", "0"});
  catalogue.count = 2;
  SortCatalogue(catalogue);
  EXPECT_EQ(LinesOf(catalogue), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(catalogue.lines[2].view(), "0");
}

}  // namespace
}  // namespace enzsplit
