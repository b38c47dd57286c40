#include "enzcat/name_list.h"

#include <gtest/gtest.h>

#include <set>

namespace enzsplit::enzcat {
namespace {

TEST(ReadNameList, OneNamePerLineWithoutCommentsBlanksOrRepeats) {
  const std::vector<ListedName> names =
      ReadNameList("# freezer\n EcoR1 \n\nHinc2   # the one for blunt ends\r\nEcoR1\nPstI");
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0].name, "EcoR1");
  EXPECT_EQ(names[0].line, 2);
  EXPECT_EQ(names[1].name, "Hinc2");
  EXPECT_EQ(names[1].line, 4);
  EXPECT_EQ(names[2].name, "PstI");
}

TEST(MatchListedName, ExactNamesFirstThenATrailingDigitAsARomanNumeral) {
  const std::set<std::string> records = {"EcoRI", "EcoRV", "HincII", "Bsa1", "BsaI", "NlaIV"};
  const auto known = [&](const std::string& name) { return records.contains(name); };
  EXPECT_EQ(MatchListedName("EcoRI", known), "EcoRI");
  EXPECT_EQ(MatchListedName("EcoR1", known), "EcoRI");
  EXPECT_EQ(MatchListedName("EcoR5", known), "EcoRV");
  EXPECT_EQ(MatchListedName("Hinc2", known), "HincII");
  EXPECT_EQ(MatchListedName("Nla4", known), "NlaIV");
  EXPECT_EQ(MatchListedName("Bsa1", known), "Bsa1") << "an exact match wins";
  EXPECT_EQ(MatchListedName("EcoR0", known), std::nullopt);
  EXPECT_EQ(MatchListedName("Unknown1", known), std::nullopt);
  EXPECT_EQ(MatchListedName("1", known), std::nullopt);
}

}  // namespace
}  // namespace enzsplit::enzcat
