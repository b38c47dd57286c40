// Feature tables: locations as the field writes them, and the features of GenBank and EMBL
// records with the qualifier that names each.
#include "sequence/feature_table.h"

#include <gtest/gtest.h>

#include <string>

#include "sequence/sequence_file.h"
#include "tests/support/memory_file_system.h"

namespace enzsplit {
namespace {

// "first-last,first-last strand" of a location, or "unread".
std::string Spans(const std::optional<SequenceFeature>& feature) {
  if (!feature) return "unread";
  std::string text;
  for (const FeatureSpan& span : feature->spans) {
    if (!text.empty()) text += ',';
    text += std::to_string(span.first);
    text += '-';
    text += std::to_string(span.last);
  }
  return text + " " + std::to_string(feature->strand);
}

struct LocationCase {
  const char* location;
  const char* read;
};

class Locations : public ::testing::TestWithParam<LocationCase> {};

TEST_P(Locations, GiveTheirSpansAndStrand) {
  EXPECT_EQ(Spans(ReadLocation(GetParam().location)), GetParam().read) << GetParam().location;
}

// Marks of uncertainty are dropped: <1..>40 is read as 1-40. A site between two bases, 12^13, is
// placed on the first of them. With one-of, the widest reading is taken, 1888 to 2210. One span in
// another record (J00194.1) makes the whole location unread, not just that span, and 0..5 is
// unread because bases count from 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Locations,
    ::testing::Values(LocationCase{"20..1300", "20-1300 1"}, LocationCase{"467", "467-467 1"},
                      LocationCase{"<1..>40", "1-40 1"}, LocationCase{"12^13", "12-12 1"},
                      LocationCase{"102.110", "102-110 1"},
                      LocationCase{"complement(950..1810)", "950-1810 -1"},
                      // Across the origin of a circular sequence.
                      LocationCase{"join(2900..3000,1..120)", "2900-3000,1-120 1"},
                      // The other strand's spans from its start, the highest, down.
                      LocationCase{"complement(join(1..5, 10..20))", "10-20,1-5 -1"},
                      LocationCase{"join(complement(10..20),complement(1..5))", "10-20,1-5 -1"},
                      LocationCase{"order(1..2,complement(5..6))", "1-2,5-6 0"},
                      LocationCase{"one-of(1888,1901)..one-of(2200,2210)", "1888-2210 1"},
                      // Across the origin as some programs write it: resolved on the sequence.
                      LocationCase{"3922..2", "3922-2 1"},
                      LocationCase{"J00194.1:100..202", "unread"},
                      LocationCase{"join(1..5,J00194.1:100..202)", "unread"},
                      LocationCase{"join(1..5", "unread"}, LocationCase{"0..5", "unread"}));

// A span across the origin as two, in the order the feature runs; past the end, or across the
// origin of a linear sequence, the feature is not on the sequence.
TEST(FeatureTable, SpansAcrossTheOriginOnTheSequence) {
  // The sequence is 256 bases long in each case. Reading the location and fitting it are separate
  // steps: 242..45 is read without knowing the length, and OnSequence then splits it at 256 if the
  // sequence is circular.
  const auto on = [](const char* location, bool circular) {
    const std::optional<SequenceFeature> read = ReadLocation(location);
    return read ? Spans(OnSequence(*read, 256, circular)) : "unread";
  };
  EXPECT_EQ(on("242..45", true), "242-256,1-45 1");
  // On the other strand the feature runs downwards, from 50 to 1 and then from 256 to 238, so the
  // span 1-50 comes first.
  EXPECT_EQ(on("complement(238..50)", true), "1-50,238-256 -1");
  EXPECT_EQ(on("242..45", false), "unread");
  // Neither span runs backwards here, so nothing has to be split and a linear sequence takes the
  // join as it stands.
  EXPECT_EQ(on("join(250..256,1..10)", false), "250-256,1-10 1");
  EXPECT_EQ(on("200..300", true), "unread");
}

// "key label spans strand" a line, for each feature of each record of `file`.
std::string FeaturesOf(const std::string& file) {
  MemoryFileSystem files;
  files.SetFile("f", file);
  SequenceInput input(files, "f");
  SequenceFailure failure;
  if (!input.Open(failure)) return "unread: " + failure.problem;
  std::string read;
  SequenceRecord record;
  // The loop stops at the first step that gives no record, be it the end, a refusal or a failure.
  // A record lost that way shows as a missing "//" in the result.
  while (input.Next(record, failure) == SequenceInput::Step::Record) {
    for (const SequenceFeature& feature : record.features) {
      read += feature.key + " '" + feature.label + "' " + Spans(feature) + "\n";
    }
    // Written for a record without features too, so the result also tells how many records were
    // read.
    read += "//\n";
  }
  return read;
}

TEST(FeatureTable, GenBankFeaturesWithTheQualifierThatNamesThem) {
  const std::string file =
      "LOCUS       pX                         4 bp    DNA     circular SYN\n"
      "FEATURES             Location/Qualifiers\n"
      "     source          1..3000\n"
      "                     /label=\"not a feature to draw\"\n"
      "     CDS             complement(join(100..200,\n"
      "                     300..400))\n"
      "                     /gene=\"bla\"\n"
      "                     /translation=\"MSIQHFRVALIPFFAAFCLPVFA/HPETLVKVKDAEDQLGARVGYI\n"
      "                     /ELDLNSGKILESFRPEERFPMMSTFKVLLCGAVLSRVDAGQEQLGRRIHYSQ\"\n"
      "                     /product=\"beta-lactamase\"\n"
      "     misc_feature    join(2900..3000,1..120)\n"
      "                     /note=\"across the \"\"origin\"\", a note\n"
      "                     /label=\"not this\"\"\n"
      "                     /label=\"cer \"\"site\"\"\"\n"
      "     rep_origin      500..1000\n"
      "                     /note=\"a line of a note that starts with a slash:\n"
      "                     /label=not a label\"\n"
      "                     /product=\"an origin\"\n"
      "     primer_bind     J00194.1:100..202\n"
      "     promoter        2000..2050\n"
      "BASE COUNT     750 a    750 c    750 g    750 t\n"
      "ORIGIN\n"
      "        1 acgt\n"
      "//\n"
      "LOCUS       pY                         4 bp    DNA     linear\n"
      "ORIGIN\n"
      "        1 acgt\n"
      "//\n";
  EXPECT_EQ(FeaturesOf(file),
            "CDS 'bla' 300-400,100-200 -1\n"
            "misc_feature 'cer \"site\"' 2900-3000,1-120 1\n"
            "rep_origin 'an origin' 500-1000 1\n"
            "promoter '' 2000-2050 1\n"
            "//\n"
            "//\n");
}

// The qualifier that names a feature, as plasmid editors write it: a `\` in a /label is a blank
// (theirs has no other way to write one); a name from /product alone is told, so that the gene of
// the same bases can name it instead.
struct NameCase {
  const char* name;
  const char* qualifiers;
  const char* read;  // "'label' byProduct"
};
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.name;
}
class FeatureNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(FeatureNames, AreTheLabelGeneOrProduct) {
  const std::string file = std::string(
                               "LOCUS       pX 4 bp DNA circular\n"
                               "FEATURES             Location/Qualifiers\n"
                               "     misc_feature    1..2\n") +
                           GetParam().qualifiers + "ORIGIN\n        1 acgt\n//\n";
  MemoryFileSystem files;
  files.SetFile("f", file);
  SequenceInput input(files, "f");
  SequenceFailure failure;
  ASSERT_TRUE(input.Open(failure));
  SequenceRecord record;
  ASSERT_EQ(input.Next(record, failure), SequenceInput::Step::Record);
  ASSERT_EQ(record.features.size(), 1u);
  const SequenceFeature& feature = record.features[0];
  EXPECT_EQ("'" + feature.label + "' " + (feature.namedByProduct ? "byProduct" : "-"),
            GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FeatureNames,
    ::testing::Values(
        NameCase{"BackslashUnquoted", "                     /label=M13\\ORI\n", "'M13 ORI' -"},
        NameCase{"Backslashes", "                     /label=\"operator\\I2\\and\\I1\"\n",
                 "'operator I2 and I1' -"},
        NameCase{"LabelFirst",
                 "                     /gene=\"bla\"\n                     /label=\"AmpR\"\n",
                 "'AmpR' -"},
        // Only a /label is written so: a gene's or product's `\` stays.
        NameCase{"GeneAsWritten", "                     /gene=\"a\\b\"\n", "'a\\b' -"},
        NameCase{"ProductAlone", "                     /product=\"beta-lactamase\"\n",
                 "'beta-lactamase' byProduct"},
        NameCase{"GeneOverProduct",
                 "                     /product=\"beta-lactamase\"\n                     "
                 "/gene=\"bla\"\n",
                 "'bla' -"},
        NameCase{"Unnamed", "                     /note=\"M13\\ORI\"\n", "'' -"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FeatureTable, EmblFeaturesFromTheirFtLines) {
  // The same rules behind the FT line code: source is left out, an unquoted /label value is taken
  // as it is, and rep_origin, which has no qualifier, gets an empty label.
  const std::string file =
      "ID   pZ; SV 1; circular; genomic DNA; STD; SYN; 40 BP.\n"
      "XX\n"
      "FH   Key             Location/Qualifiers\n"
      "FH\n"
      "FT   source          1..40\n"
      "FT   CDS             complement(5..30)\n"
      "FT                   /label=lacI\n"
      "FT   rep_origin      join(35..40,1..4)\n"
      "XX\n"
      "SQ   Sequence 40 BP;\n"
      "     acgtacgtac gtacgtacgt acgtacgtac gtacgtacgt        40\n"
      "//\n";
  EXPECT_EQ(FeaturesOf(file),
            "CDS 'lacI' 5-30 -1\n"
            "rep_origin '' 35-40,1-4 1\n"
            "//\n");
}

// How many features each record holds, and how many it counts past them: "held+passed" a record.
struct HoldCase {
  const char* name;
  FeatureBound bound;
  const char* counts;
};
void PrintTo(const HoldCase& c, std::ostream* os) {
  *os << c.name;
}
class HeldFeatures : public ::testing::TestWithParam<HoldCase> {};

TEST_P(HeldFeatures, AreAtMostTheBoundTheRestCounted) {
  MemoryFileSystem files;
  std::string three;
  for (const char* location : {"1..2", "complement(2..3)", "J00194.1:100..202", "3..4"}) {
    three +=
        "     misc_feature    " + std::string(location) + "\n                     /label=\"x\"\n";
  }
  files.SetFile("f",
                "LOCUS       pA 4 bp DNA linear\nFEATURES             Location/Qualifiers\n"
                "     source          1..4\n" +
                    three + "ORIGIN\n        1 acgt\n//\n" +
                    "LOCUS       pB 4 bp DNA linear\nFEATURES             Location/Qualifiers\n"
                    "     gene            1..4\nORIGIN\n        1 acgt\n//\n");
  SequenceInput input(files, "f");
  SequenceFailure failure;
  ASSERT_TRUE(input.Open(failure)) << failure.problem;
  input.BoundFeatures(GetParam().bound);
  std::string counts;
  SequenceRecord record;
  while (input.Next(record, failure) == SequenceInput::Step::Record) {
    counts +=
        std::to_string(record.features.size()) + "+" + std::to_string(record.featuresPassed) + " ";
  }
  EXPECT_EQ(counts, GetParam().counts);
}

// The source and a location of another record are no features: three in the first record, one
// in the second, each record counted on its own.
INSTANTIATE_TEST_SUITE_P(Cases, HeldFeatures,
                         ::testing::Values(HoldCase{"All", {}, "3+0 1+0 "},
                                           HoldCase{"Two", {true, 2}, "2+1 1+0 "},
                                           HoldCase{"One", {true, 1}, "1+2 1+0 "},
                                           HoldCase{"CountedOnly", {true, 0}, "0+3 0+1 "},
                                           HoldCase{"Unread", {false, 0}, "0+0 0+0 "}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enzsplit
