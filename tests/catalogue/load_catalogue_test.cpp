#include "catalogue/load_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/catalogue_builder.h"
#include "tests/support/temp_directory.h"

namespace enzsplit {
namespace {

using testing::EnzymeLine;
using testing::TempDirectory;
using testing::WriteFile;

struct Loaded {
  LoadResult result;
  std::vector<std::string> lines;
  std::vector<std::string> sites;
};

Loaded LoadBytes(std::string_view bytes) {
  TempDirectory directory;
  const auto path = directory / "source.enz";
  WriteFile(path, bytes);
  EnzymeCatalogue catalogue;
  PosixFileSystem files;
  Loaded loaded{LoadCatalogue(SourcePath(path.c_str()), catalogue, files), {}, {}};
  for (int k = 0; k < catalogue.count; ++k) {
    loaded.lines.emplace_back(catalogue.lines[k].view());
    loaded.sites.emplace_back(catalogue.sites[k].view());
  }
  return loaded;
}

struct ReadingCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

class ReadingRules : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ReadingRules, SplitsTheFileIntoEntriesAtCrLfOrEitherAlone) {
  const Loaded loaded = LoadBytes(GetParam().bytes);
  EXPECT_EQ(loaded.result.status, LoadResult::Status::Loaded);
  EXPECT_EQ(loaded.lines, GetParam().lines);
}

const std::string kLong300(300, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingRules,
    ::testing::Values(ReadingCase{"EmptyFile", "", {}},
                      ReadingCase{"LastLineWithoutLineEnd", "A\r\nB", {"A", "B"}},
                      ReadingCase{"FinalLineEndAddsNoEntry", "A\r\nB\r\n", {"A", "B"}},
                      ReadingCase{"CtrlZEndsTheData",
                                  "A\r\n\x1a"
                                  "B\r\n",
                                  {"A"}},
                      ReadingCase{"CtrlZInsideALine",
                                  "AB\x1a"
                                  "CD\r\n",
                                  {"AB"}},
                      ReadingCase{"BlankLineIsAnEntry", "A\r\n\r\nB\r\n", {"A", "", "B"}},
                      ReadingCase{"LoneCarriageReturnEndsALine", "A\rB", {"A", "B"}},
                      ReadingCase{"CrLfThenLfIsAnEmptyLine", "A\r\n\nB", {"A", "", "B"}},
                      ReadingCase{"LfThenCrIsTwoLineEnds", "A\n\rB", {"A", "", "B"}},
                      ReadingCase{"CarriageReturnTwice", "A\r\r\nB", {"A", "", "B"}},
                      ReadingCase{"LineFeedEndsALine", "A\nB", {"A", "B"}},
                      ReadingCase{"LinuxFileFinalLineEndAddsNoEntry", "A\nB\nC\n", {"A", "B", "C"}},
                      ReadingCase{"MixedLineEnds", "A\r\nB\nC\rD", {"A", "B", "C", "D"}},
                      ReadingCase{"LongLfLineIsCutAndTheNextLineRead",
                                  std::string(300, 'x') + "\nNEXT\n",
                                  {std::string(80, 'x'), "NEXT"}},
                      ReadingCase{
                          "NulBytesAreKept", std::string("A\0B\r\n", 5), {std::string("A\0B", 3)}},
                      ReadingCase{"LongLineIsCutAndTheNextLineStartsAfterItsEnd",
                                  std::string(300, 'x') + "\r\nNEXT\r\n",
                                  {std::string(80, 'x'), "NEXT"}},
                      ReadingCase{"CtrlZBeyondColumn255StillEndsTheData",
                                  std::string(260, 'x') + "\x1a"
                                                          "\r\nNEXT",
                                  {std::string(80, 'x')}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SiteCase {
  const char* name;
  std::string line;
  std::string site;
};

class SiteExtraction : public ::testing::TestWithParam<SiteCase> {};

TEST_P(SiteExtraction, TakesColumns25To49WithoutTheFirstSlash) {
  const Loaded loaded = LoadBytes(GetParam().line + "\r\n");
  ASSERT_EQ(loaded.sites.size(), 1u);
  EXPECT_EQ(loaded.sites[0], GetParam().site);
  EXPECT_EQ(loaded.lines[0], GetParam().line.substr(0, 80)) << "the line keeps slash and blanks";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SiteExtraction,
    ::testing::Values(SiteCase{"EcoR1", EnzymeLine("EcoR1", "G/AATTC"), "GAATTC"},
                      SiteCase{"Hinc2", EnzymeLine("Hinc2", "GTQ/PAC"), "GTQPAC"},
                      SiteCase{"NoSlash", EnzymeLine("BsaI", "GGTCTC"), "GGTCTC"},
                      SiteCase{"TwoSlashesKeepTheSecond", EnzymeLine("Two", "G/AA/TTC"), "GAA/TTC"},
                      SiteCase{"TrailingBlanksStay", EnzymeLine("Blank", "GAATTC  "), "GAATTC  "},
                      SiteCase{"ShorterThan25Columns", "Short", ""},
                      SiteCase{"Exactly24Columns", std::string(24, 'n'), ""},
                      SiteCase{"SlashInColumn50IsCutBeforeRemoval",
                               EnzymeLine("Cut", std::string(25, 'A') + "/C"),
                               std::string(25, 'A')},
                      SiteCase{"SequenceThroughColumn50LosesItsLastCharacter",
                               EnzymeLine("Cut", std::string("A/").append(23, 'C') + "G"),
                               std::string("A").append(23, 'C')},
                      SiteCase{"LineLongerThan80", EnzymeLine("Long", std::string(70, 'G')),
                               std::string(25, 'G')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadCatalogue, ReadsLongLinesFirst255CharactersForTheSite) {
  // Site columns lie inside the first 255 characters, so a very long line still has its site.
  const std::string line = EnzymeLine("VeryLong", "GAATTC") + std::string(400, 'T');
  const Loaded loaded = LoadBytes(line + "\r\nNext\r\n");
  ASSERT_EQ(loaded.lines.size(), 2u);
  EXPECT_EQ(loaded.sites[0], "GAATTC" + std::string(19, 'T'));
  EXPECT_EQ(loaded.lines[1], "Next");
}

std::string Lines(int count, std::string_view ending = "\r\n") {
  std::string bytes;
  for (int k = 0; k < count; ++k)
    bytes += EnzymeLine(testing::Numbered("E", k), "GAATTC") += ending;
  return bytes;
}

TEST(LoadCatalogue, HoldsExactlyMaxEntries) {
  const Loaded loaded = LoadBytes(Lines(kMaxEntries) + "\x1a trailing junk");
  EXPECT_EQ(loaded.result.status, LoadResult::Status::Loaded);
  EXPECT_EQ(loaded.lines.size(), static_cast<std::size_t>(kMaxEntries));
}

TEST(LoadCatalogue, RefusesOneEntryMoreThanTheTablesHold) {
  for (const std::string& bytes : {Lines(kMaxEntries + 1), Lines(kMaxEntries) + "x", Lines(5000)}) {
    const Loaded loaded = LoadBytes(bytes);
    EXPECT_EQ(loaded.result.status, LoadResult::Status::TooManyEntries);
    EXPECT_TRUE(loaded.lines.empty()) << "a refused catalogue holds nothing";
  }
}

TEST(LoadCatalogue, ReportsTheOperatingSystemErrorOfAFailedOpenOrRead) {
  TempDirectory directory;
  EnzymeCatalogue catalogue;
  PosixFileSystem files;
  const auto missing = directory / "missing.enz";
  LoadResult result = LoadCatalogue(SourcePath(missing.c_str()), catalogue, files);
  EXPECT_EQ(result.status, LoadResult::Status::Failed);
  EXPECT_EQ(result.failure, (FileFailure{ENOENT, FileOperation::OpenSource}));

  result = LoadCatalogue(SourcePath(directory.path().c_str()), catalogue, files);
  EXPECT_EQ(result.status, LoadResult::Status::Failed);
  EXPECT_EQ(result.failure, (FileFailure{EISDIR, FileOperation::ReadSource}));
}

TEST(LoadCatalogue, ReadsAFileLargerThanTheReadBufferAcrossRefills) {
  // Lines of 97 bytes never line up with the 8 KiB refills, so lines and CR LF pairs straddle them.
  std::string bytes;
  for (int k = 0; k < 250; ++k)
    bytes += EnzymeLine(testing::Numbered("E", k), std::string(71, 'A')) + "\r\n";
  const Loaded loaded = LoadBytes(bytes);
  ASSERT_EQ(loaded.lines.size(), 250u);
  for (const std::string& line : loaded.lines) EXPECT_EQ(line.size(), 80u);
  EXPECT_EQ(loaded.lines[249].substr(0, 4), "E249");
}

}  // namespace
}  // namespace enzsplit
