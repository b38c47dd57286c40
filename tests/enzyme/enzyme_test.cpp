// The enzyme model: the one reader of a cut's numbers, and a catalogue's notation read into the
// model and written from it.
#include <gtest/gtest.h>

#include <string>

#include "enzyme/catalogue_notation.h"
#include "enzyme/whole_number.h"
#include "tests/support/case_name.h"

namespace enzsplit {
namespace {

struct NumberCase {
  const char* text;
  bool ok;
  long value;
};

class WholeNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(WholeNumbers, AreDigitsWithAnOptionalMinusAndNothingElse) {
  long value = 12345;
  EXPECT_EQ(ReadWholeNumber(GetParam().text, value), GetParam().ok);
  if (GetParam().ok) {
    EXPECT_EQ(value, GetParam().value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeNumbers,
    ::testing::Values(NumberCase{"5", true, 5}, NumberCase{"-12", true, -12},
                      NumberCase{"-0", true, 0}, NumberCase{"05", true, 5},
                      NumberCase{"9223372036854775807", true, 9223372036854775807L},
                      NumberCase{"+1", false, 0}, NumberCase{" 5", false, 0},
                      NumberCase{"5 ", false, 0}, NumberCase{"", false, 0},
                      NumberCase{"-", false, 0}, NumberCase{"1.5", false, 0},
                      NumberCase{"0x10", false, 0}, NumberCase{"9223372036854775808", false, 0}),
    [](const auto& info) { return testing::CaseNameOf(info.param.text); });

// A catalogue's site is read as it stands: the first slash cuts, the other strand at the mirror
// place; a blank is no letter of it (map sets aside the blanks after a site; check counts them,
// as enzsplit reads them as part of the site).
TEST(ReadCatalogueSite, TakesThisFormatsLettersAndTheFirstSlash) {
  const CatalogueSiteResult hincII = ReadCatalogueSite("GTQ/PAC");
  ASSERT_TRUE(hincII.site) << hincII.reason;
  EXPECT_EQ(hincII.site->bases, "GTYRAC");
  EXPECT_EQ(hincII.site->shown, "GTQ/PAC");
  ASSERT_EQ(hincII.site->pairCount, 1u);
  EXPECT_EQ(hincII.site->pairs[0], (CutPair{3, 3}));
  EXPECT_TRUE(hincII.site->palindromic);
  // TspRI's mirror lies around its palindromic core CASTG.
  const CatalogueSiteResult tspRI = ReadCatalogueSite("CASTGNN/");
  ASSERT_TRUE(tspRI.site);
  EXPECT_EQ(tspRI.site->pairs[0], (CutPair{7, -2}));
  EXPECT_EQ(ReadCatalogueSite("GGATC").site->pairCount, 0u);
  EXPECT_EQ(ReadCatalogueSite("G/AAT/TC").reason,
            "'/' is no base or ambiguity code of this catalogue");
  EXPECT_EQ(ReadCatalogueSite("GAATTC ").reason,
            "a blank is no base or ambiguity code of this catalogue");
  EXPECT_EQ(ReadCatalogueSite("gaattc").reason,
            "'g' is no base or ambiguity code of this catalogue");
  EXPECT_EQ(ReadCatalogueSite("/").reason, "no site");
}

// The catalogue's notation written from a model reads back as the same model.
TEST(CatalogueSequenceOf, ReadsBackAsTheSiteItWasWrittenFrom) {
  for (const char* columns :
       {"G/AATTC", "/CCRGG", "CATG/", "GTQ/PAC", "CASTGNN/", "GCNNNNN/NNGC"}) {
    const CatalogueSiteResult read = ReadCatalogueSite(columns);
    ASSERT_TRUE(read.site) << columns;
    SiteReading reading;
    reading.outcome = SiteReading::Outcome::Sites;
    reading.sites = {*read.site};
    const TranslatedSite written = CatalogueSequenceOf(reading);
    ASSERT_TRUE(written.ok) << written.reason;
    EXPECT_EQ(written.sequence, columns);
    EXPECT_FALSE(written.cutLeftOut) << columns;
  }
}

}  // namespace
}  // namespace enzsplit
