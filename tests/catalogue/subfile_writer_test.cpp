#include "catalogue/subfile_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/load_catalogue.h"
#include "catalogue/memory_file_system.h"
#include "catalogue/sort_catalogue.h"
#include "tests/support/catalogue_builder.h"
#include "tests/support/temp_directory.h"

namespace enzsplit {
namespace {

using testing::EnzymeLine;
using testing::MakeCatalogue;
using testing::ReadFile;
using testing::ScopedWorkingDirectory;
using testing::TempDirectory;
using testing::WriteFile;

const std::string kEco = EnzymeLine("EcoR1", "G/AATTC");   // palindromic, length 6
const std::string kHinc = EnzymeLine("Hinc2", "GTQ/PAC");  // palindromic, length 5
const std::string kBsa = EnzymeLine("BsaI", "GGTCTC");     // not palindromic, length 6
const std::string kNarrow = EnzymeLine("AciI", "C/CGC");   // not palindromic, length 4
const std::string kBlank = "";                             // empty site: palindromic, length 0

TEST(WriteSubfiles, SelectsEachSubfilesEntriesInCatalogueOrderWithCrLf) {
  PosixFileSystem files;
  TempDirectory directory;
  ScopedWorkingDirectory inside(directory.path());
  const EnzymeCatalogue catalogue = MakeCatalogue({kBlank, kBsa, kEco, kHinc, kNarrow});
  ASSERT_FALSE(WriteSubfiles(catalogue, files));

  auto file = [](std::initializer_list<std::string> lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
  };
  EXPECT_EQ(ReadFile("ALL.ENZ"), file({kBlank, kBsa, kEco, kHinc, kNarrow}));
  EXPECT_EQ(ReadFile("ALLSYMM.ENZ"), file({kBlank, kEco, kHinc}));
  EXPECT_EQ(ReadFile("6BASE.ENZ"), file({kBsa, kEco}));
  EXPECT_EQ(ReadFile("5BASE.ENZ"), file({kBsa, kEco, kHinc}));
}

TEST(WriteSubfiles, EmptyCatalogueMakesFourEmptyFilesReplacingOldOnes) {
  PosixFileSystem files;
  TempDirectory directory;
  ScopedWorkingDirectory inside(directory.path());
  WriteFile("ALL.ENZ", "old contents\r\n");
  ASSERT_FALSE(WriteSubfiles(EnzymeCatalogue{}, files));
  for (const char* name : {"ALL.ENZ", "ALLSYMM.ENZ", "6BASE.ENZ", "5BASE.ENZ"}) {
    EXPECT_EQ(ReadFile(name), "") << name;
  }
}

TEST(WriteSubfiles, WritesAFullCatalogueLargerThanItsBuffer) {
  PosixFileSystem files;
  TempDirectory directory;
  ScopedWorkingDirectory inside(directory.path());
  EnzymeCatalogue catalogue;
  std::string expected;
  for (int k = 0; k < MaxEntries; ++k) {
    const std::string line = EnzymeLine("E" + std::to_string(1000 + k), std::string(56, 'G'));
    catalogue.lines[k].Assign(line);
    catalogue.sites[k] = SiteOfLine(line);
    expected += line + "\r\n";
  }
  catalogue.count = MaxEntries;
  ASSERT_FALSE(WriteSubfiles(catalogue, files));
  EXPECT_EQ(ReadFile("ALL.ENZ"), expected);
  EXPECT_EQ(ReadFile("5BASE.ENZ"), expected);
  EXPECT_EQ(ReadFile("ALLSYMM.ENZ"), "");
}

TEST(WriteSubfiles, ACreateFailureStopsBeforeTheLaterSubfiles) {
  PosixFileSystem files;
  TempDirectory directory;
  ScopedWorkingDirectory inside(directory.path());
  std::filesystem::create_directory("ALLSYMM.ENZ");
  const auto failure = WriteSubfiles(MakeCatalogue({kEco}), files);
  EXPECT_EQ(failure, (FileFailure{EISDIR, FileOperation::CreateSubfile}));
  EXPECT_EQ(ReadFile("ALL.ENZ"), kEco + "\r\n");
  EXPECT_FALSE(std::filesystem::exists("6BASE.ENZ"));
  EXPECT_FALSE(std::filesystem::exists("5BASE.ENZ"));
}

TEST(WriteSubfiles, AFullDiskReportsTheWritesErrorAndLeavesTheLaterSubfilesAlone) {
  PosixFileSystem files;
  TempDirectory directory;
  ScopedWorkingDirectory inside(directory.path());
  std::filesystem::create_symlink("/dev/full", "6BASE.ENZ");
  const auto failure = WriteSubfiles(MakeCatalogue({kEco, kHinc}), files);
  EXPECT_EQ(failure, (FileFailure{ENOSPC, FileOperation::WriteSubfile}));
  EXPECT_EQ(ReadFile("ALL.ENZ"), kEco + "\r\n" + kHinc + "\r\n");
  EXPECT_EQ(ReadFile("ALLSYMM.ENZ"), kEco + "\r\n" + kHinc + "\r\n");
  EXPECT_FALSE(std::filesystem::exists("5BASE.ENZ"));
}

// The whole conversion through the in-memory file system gives the fixture's subfiles, also when
// every read hands out a single byte.
TEST(WriteSubfiles, TheFixtureConvertsInMemoryAsOnDisk) {
  const std::filesystem::path fixtures = ENZSPLIT_FIXTURES "/conversion";
  for (std::size_t readLimit : {0, 1}) {
    MemoryFileSystem files;
    files.SetFile("source.enz", ReadFile(fixtures / "source.enz"));
    files.SetReadLimit(readLimit);
    EnzymeCatalogue catalogue;
    ASSERT_EQ(LoadCatalogue(SourcePath("source.enz"), catalogue, files).status,
              LoadResult::Status::Loaded);
    SortCatalogue(catalogue);
    ASSERT_FALSE(WriteSubfiles(catalogue, files));
    EXPECT_EQ(files.OpenCount(), 0);
    for (const char* name : {"ALL.ENZ", "ALLSYMM.ENZ", "6BASE.ENZ", "5BASE.ENZ"}) {
      ASSERT_NE(files.File(name), nullptr) << name;
      EXPECT_EQ(*files.File(name), ReadFile(fixtures / name)) << name << ", reads of " << readLimit;
    }
  }
}

// The rules at their edges: an effective length of exactly 6 or 5 enters, half a base less not.
struct RuleCase {
  const char* site;
  bool palindromic, sixBase, fiveBase;
};

class SubfileRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SubfileRules, SelectBySiteAtTheEdges) {
  const EntrySite site(GetParam().site);
  ASSERT_STREQ(kSubfiles[0].name, "ALL.ENZ");
  EXPECT_TRUE(kSubfiles[0].rule(site));
  EXPECT_EQ(kSubfiles[1].rule(site), GetParam().palindromic) << kSubfiles[1].name;
  EXPECT_EQ(kSubfiles[2].rule(site), GetParam().sixBase) << kSubfiles[2].name;
  EXPECT_EQ(kSubfiles[3].rule(site), GetParam().fiveBase) << kSubfiles[3].name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SubfileRules,
                         ::testing::Values(RuleCase{"GAATTC", true, true, true},    // 6
                                           RuleCase{"GTQPAC", true, false, true},   // 5
                                           RuleCase{"GGTCTQ", false, false, true},  // 5.5
                                           RuleCase{"GGTCTQA", false, true, true},  // 6.5
                                           RuleCase{"GGNCQ", false, false, false},  // 4.5
                                           RuleCase{"GGTCQSA", false, true, true},  // 6 of halves
                                           RuleCase{"", true, false, false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace enzsplit
