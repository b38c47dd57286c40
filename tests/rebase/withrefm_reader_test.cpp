/*
 * Feeds texts built in memory, and one fixture file, to ReadWithrefmText and checks the
 * WithrefmContents it returns: either records and suppliers, or an error with a line and a
 * message. The well-formed texts come first: the fixture, CRLF line ends, and a site too long to
 * be kept whole. A table of malformed texts follows, each run as its own test. Both halves build
 * records with Record, so the line numbers expected in the table depend on how many lines it
 * writes.
 */
#include "rebase/withrefm_reader.h"

#include <gtest/gtest.h>

#include "tests/support/temp_directory.h"
#include "tests/support/withrefm_text.h"

namespace enzsplit::enzcat {
namespace {

std::string Record(const std::string& name, const std::string& site,
                   const std::string& sources = "", const std::string& end = "\n") {
  return WithrefmRecord(name, site, sources, end);
}

TEST(WithrefmReader, ReadsEveryRecordOfThePublishedLayoutAndTheSuppliers) {
  // ENZSPLIT_FIXTURES has to be a string literal, because it is joined to the path by standing
  // next to it.
  const std::string text = testing::ReadFile(ENZSPLIT_FIXTURES "/rebase/test.withrefm");
  // Small reads, as from a pipe, must not change what is read.
  for (std::size_t readLimit : {0, 7}) {
    // With 7 bytes a read, even a short line such as <3>GT^MKAC (10 characters) arrives in pieces
    // and must be put together again.
    const WithrefmContents contents = ReadWithrefmText(text, readLimit);
    // The streamed text is evaluated only when the assertion fails, so the error is dereferenced
    // only when there is one.
    ASSERT_FALSE(contents.error) << contents.error->line << ": " << contents.error->message;
    ASSERT_GE(contents.records.size(), 22u);
    const RebaseRecord& first = contents.records.front();
    EXPECT_EQ(first.name, "AccI");
    EXPECT_EQ(first.site, "GT^MKAC");
    EXPECT_EQ(first.commercialSources, "BNR");
    // EcoRI's references run on over two more lines; the record after it is read whole.
    const auto eco = std::find_if(contents.records.begin(), contents.records.end(),
                                  [](const RebaseRecord& r) { return r.name == "EcoRI"; });
    ASSERT_NE(eco, contents.records.end());
    // Needs a record after EcoRI in the fixture. A reference line taken for the start of a record
    // would show up here.
    EXPECT_EQ((eco + 1)->name, "EcoRV");
    EXPECT_EQ((eco + 1)->site, "GAT^ATC");
    // The site's <3> line stands two below the name's <1> line, with <2> between them.
    EXPECT_EQ(eco->siteLine, eco->nameLine + 2);
    ASSERT_EQ(contents.suppliers.size(), 3u);
    EXPECT_EQ(contents.suppliers[1].letter, 'N');
    EXPECT_EQ(contents.suppliers[1].name, "Example Supplies Two");
  }
}

TEST(WithrefmReader, ReadsCrLfLinesAndAFileWithoutAFinalBlankLine) {
  // The second record ends the text with no blank line after it, so the end of input has to
  // complete it.
  const WithrefmContents contents =
      ReadWithrefmText("header\r\n\r\n" + Record("EcoRI", "G^AATTC", "B", "\r\n") + "\r\n" +
                       Record("PstI", "CTGCA^G", "", "\r\n"));
  ASSERT_FALSE(contents.error) << contents.error->message;
  ASSERT_EQ(contents.records.size(), 2u);
  EXPECT_EQ(contents.records[0].site, "G^AATTC");
  EXPECT_EQ(contents.records[1].name, "PstI");
  // An empty field must come out empty, not as the carriage return of its line end.
  EXPECT_EQ(contents.records[1].commercialSources, "");
}

TEST(WithrefmReader, KnowsTheWholeLengthOfASiteLongerThanALineKeeps) {
  const std::string site(1000, 'G');
  const WithrefmContents contents = ReadWithrefmText("h\n" + Record("LongI", site));
  ASSERT_EQ(contents.records.size(), 1u);
  // The kept text is cut, so its size can't tell how long the site was; siteLength carries the
  // full count, which a message about an overlong site needs.
  EXPECT_LT(contents.records[0].site.size(), 255u);
  EXPECT_EQ(contents.records[0].siteLength, 1000u);
}

struct MalformedCase {
  const char* name;
  // A std::string and not a char pointer, since some cases hold NUL bytes. Those pass an explicit
  // length, as 20 for BinaryData, or the text would end at the NUL.
  std::string text;
  long line;  // 0: the file as a whole
  const char* words;
};

class MalformedWithrefm : public ::testing::TestWithParam<MalformedCase> {};

// Lines count from 1. A broken line is reported itself, while a record that lacks a line is
// reported where it starts: a text cut inside <3>G^GAT gives 13, but one cut after that whole line
// gives 11, the record's <1> line.
TEST_P(MalformedWithrefm, IsAnErrorAtItsLine) {
  const WithrefmContents contents = ReadWithrefmText(GetParam().text);
  ASSERT_TRUE(contents.error);
  EXPECT_EQ(contents.error->line, GetParam().line) << contents.error->message;
  // Looks for a part of the message only, so the wording around it may change.
  EXPECT_NE(contents.error->message.find(GetParam().words), std::string::npos)
      << contents.error->message;
}

// Each case's name becomes part of a test name, so it must be unique and hold only letters, digits
// or underscores. Several texts have more than one flaw, and the case fixes which is told: 100000
// NUL bytes exceed the line limit too, yet count as binary data.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedWithrefm,
    ::testing::Values(
        MalformedCase{"Empty", "", 0, "no REBASE records found"},
        MalformedCase{"HtmlErrorPage", "<html><body>404 Not Found</body></html>\n", 0,
                      "is this the withrefm file"},
        MalformedCase{"Catalogue", "EcoRI                   G/AATTC\r\n", 0, "a catalogue"},
        MalformedCase{"CutShortInsideTheLastLine",
                      "h\n" + Record("EcoRI", "G^AATTC") + "\n<1>BamHI\n<2>\n<3>G^GAT", 13,
                      "the last line has no line end: the file is cut short"},
        MalformedCase{"CutShortInsideTheReferences",
                      "h\n" + Record("EcoRI", "G^AATTC") + "\n" + Record("BamHI", "G^GATCC") +
                          "Roberts, R.J., Vincze, T., Posfa",
                      19, "the last line has no line end"},
        MalformedCase{"CutShortAtALineEnd",
                      "h\n" + Record("EcoRI", "G^AATTC") + "\n<1>BamHI\n<2>\n<3>G^GATCC\n", 11,
                      "has no <4> line"},
        MalformedCase{"HeaderWithoutALineEnd", "<html><body>404 Not Found</body></html>", 0,
                      "no REBASE records found"},
        MalformedCase{"EndlessNulBytes", "h\n" + std::string(100000, '\0'), 2,
                      "binary data (a NUL byte)"},
        // Not letters, which would make it a file of plain bases.
        MalformedCase{"EndlessLine", "h\n" + std::string(kLongestTextLine + 1, '='), 2,
                      "a line longer than 65536 bytes"},
        MalformedCase{"RecordWithoutASite", "h\n<1>EcoRI\n<2>\n<4>\n<5>\n<6>\n<7>B\n<8>\n\n", 2,
                      "no <3> line"},
        MalformedCase{"RecordWithoutAName", "h\n" + Record("EcoRI", "GAATTC") + "\n<3>GATC\n\n", 11,
                      "does not start with <1>"},
        MalformedCase{"TagOutOfOrder", "h\n<1>EcoRI\n<3>GAATTC\n<2>X\n\n", 4, "out of order"},
        MalformedCase{"TagRepeated", "h\n<1>EcoRI\n<3>GAATTC\n<3>GATC\n\n", 4, "out of order"},
        MalformedCase{"UntaggedLineBeforeTheReferences", "h\n<1>EcoRI\n<3>GAATTC\nstray\n", 4,
                      "untagged"},
        MalformedCase{"EmptyName", "h\n<1>\n<3>GAATTC\n", 2, "empty name"},
        MalformedCase{"BinaryData", std::string("h\n<1>EcoRI\n<3>GA\0TC\n", 20), 3, "binary"},
        MalformedCase{"ControlCharacter", "h\n<1>EcoRI\n<3>GA\x1b[2JTC\n", 3, "binary"},
        MalformedCase{"BinaryFirstLine",
                      std::string("\x7f"
                                  "ELF\x02\x01\n<1>X\n",
                                  9),
                      1, "binary"},
        MalformedCase{"CtrlZBeforeMoreData", "h\n" + Record("EcoRI", "GAATTC") + "\x1a" + "more",
                      10, "Ctrl-Z"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enzsplit::enzcat
