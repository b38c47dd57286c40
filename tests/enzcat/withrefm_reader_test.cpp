/*
 * Checks ReadWithrefm from text held in memory: a sample file and a short CRLF text must give
 * their records in order, while malformed texts must give an error with a line number and no
 * records. The malformed texts are rows of one table, run through a single parameterised test.
 */
#include "enzcat/withrefm_reader.h"

#include <gtest/gtest.h>

#include "tests/support/temp_directory.h"

namespace enzsplit::enzcat {
namespace {

TEST(ReadWithrefm, ReadsEveryRecordOfThePublishedLayout) {
  const std::string text = testing::ReadFile(ENZSPLIT_FIXTURES "/rebase/sample.withrefm");
  const WithrefmContents contents = ReadWithrefm(text);
  ASSERT_FALSE(contents.error) << contents.error->line << ": " << contents.error->message;
  ASSERT_EQ(contents.records.size(), 22u);
  const RebaseRecord& first = contents.records.front();
  EXPECT_EQ(first.name, "AccI");
  EXPECT_EQ(first.site, "GT^MKAC");
  EXPECT_EQ(first.commercialSources, "BNR");
  // No record tag stands before AccI's, so the front record is the file's first and none was
  // skipped.
  EXPECT_EQ(text.substr(0, text.find("<1>AccI")).find("<1>"), std::string::npos);
  // EcoRI's references run on over two more lines; the record after it is read whole.
  const auto eco = std::find_if(contents.records.begin(), contents.records.end(),
                                [](const RebaseRecord& r) { return r.name == "EcoRI"; });
  ASSERT_NE(eco, contents.records.end());
  EXPECT_EQ((eco + 1)->name, "EcoRV");
  EXPECT_EQ((eco + 1)->site, "GAT^ATC");
  // Both are line numbers in the file: the site's tag <3> comes two lines below the name's <1>.
  EXPECT_EQ(eco->siteLine, eco->nameLine + 2);
}

TEST(ReadWithrefm, ReadsCrLfLinesAndAFileWithoutAFinalBlankLine) {
  const WithrefmContents contents =
      ReadWithrefm("header\r\n\r\n<1>EcoRI\r\n<3>G^AATTC\r\n<7>B\r\n\r\n<1>PstI\r\n<3>CTGCA^G");
  ASSERT_FALSE(contents.error);
  ASSERT_EQ(contents.records.size(), 2u);
  EXPECT_EQ(contents.records[0].site, "G^AATTC");
  EXPECT_EQ(contents.records[1].name, "PstI");
  // The last record ends at its site with no <7> line, which leaves this field empty and is no
  // error.
  EXPECT_EQ(contents.records[1].commercialSources, "");
}

struct MalformedCase {
  const char* name;
  // A std::string, not a C string, because BinaryData holds a NUL; its explicit length of 20 keeps
  // the bytes after it.
  std::string text;
  long line;
};

class MalformedWithrefm : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedWithrefm, IsAnErrorAtItsLineWithNoRecords) {
  const WithrefmContents contents = ReadWithrefm(GetParam().text);
  ASSERT_TRUE(contents.error);
  EXPECT_EQ(contents.error->line, GetParam().line) << contents.error->message;
  // Complete records before the error are dropped too, as EcoRI is in RecordWithoutAName.
  EXPECT_TRUE(contents.records.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedWithrefm,
    ::testing::Values(
        MalformedCase{"RecordWithoutASite", "h\n<1>EcoRI\n<2>\n<7>B\n\n", 2},
        MalformedCase{"RecordWithoutAName", "h\n<1>EcoRI\n<3>GAATTC\n\n<3>GATC\n\n", 5},
        MalformedCase{"TagOutOfOrder", "h\n<1>EcoRI\n<3>GAATTC\n<2>X\n\n", 4},
        MalformedCase{"TagRepeated", "h\n<1>EcoRI\n<3>GAATTC\n<3>GATC\n\n", 4},
        MalformedCase{"UntaggedLineBeforeTheReferences", "h\n<1>EcoRI\n<3>GAATTC\nstray\n", 4},
        MalformedCase{"EmptyName", "h\n<1>\n<3>GAATTC\n", 2},
        MalformedCase{"BinaryData", std::string("h\n<1>EcoRI\n<3>GA\0TC\n", 20), 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enzsplit::enzcat
