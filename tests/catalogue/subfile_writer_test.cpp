#include "catalogue/subfile_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/load_catalogue.h"
#include "catalogue/sort_catalogue.h"
#include "files/file_replacement.h"
#include "tests/support/case_name.h"
#include "tests/support/catalogue_builder.h"
#include "tests/support/kept_copy.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/temp_directory.h"

namespace enzsplit {
namespace {

using testing::EnzymeLine;
using testing::MakeCatalogue;
using testing::ReadFile;
using testing::ScopedWorkingDirectory;
using testing::TempDirectory;
using testing::WriteFile;

NoTemporaryFileWatch noWatch;  // no signals to fear in these tests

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
  ASSERT_FALSE(WriteSubfiles(catalogue, files, noWatch));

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

// What the user is to know of a subfile reaches the notices: a directory that takes no new file
// (written in place with no copy, said before it is written), a copy a killed run left, and a
// temporary file one left, removed.
class RecordedNotices final : public SubfileNotices {
 public:
  void Tell(const char* subfile, std::string_view copy) override {
    told += std::string(subfile) + " earlier " + std::string(copy) + "\n";
  }
  void TellInPlaceWithoutCopy(const char* subfile) override {
    told += std::string(subfile) + " in place without a copy\n";
  }
  void TellRemoved(const char* subfile, std::string_view temporary) override {
    told += std::string(subfile) + " removed " + std::string(temporary) + "\n";
  }
  std::string told;
};

TEST(WriteSubfiles, TellsWhatTheUserIsToKnowOfASubfile) {
  MemoryFileSystem files;
  files.AddDirectory(".", false);
  for (const char* name : {"ALL.ENZ", "ALLSYMM.ENZ", "6BASE.ENZ", "5BASE.ENZ"}) {
    files.SetFile(name, "old\r\n");
  }
  RecordedNotices notices;
  ASSERT_FALSE(WriteSubfiles(MakeCatalogue({kEco}), files, noWatch, &notices));
  EXPECT_EQ(notices.told,
            "ALL.ENZ in place without a copy\nALLSYMM.ENZ in place without a copy\n"
            "6BASE.ENZ in place without a copy\n5BASE.ENZ in place without a copy\n");
  EXPECT_EQ(*files.File("ALL.ENZ"), kEco + "\r\n");

  MemoryFileSystem linked;
  linked.SetFile("ALL.ENZ", "old\r\n");
  linked.AddHardLink("ALL.ENZ", "twin.enz");
  const std::string inode = std::to_string(linked.StatusAt("ALL.ENZ")->inode);
  linked.SetFile("enz-kept." + inode, testing::KeptCopyMarkLine("ALL.ENZ", inode) + "old\r\n");
  RecordedNotices earlier;
  ASSERT_FALSE(WriteSubfiles(MakeCatalogue({kEco}), linked, noWatch, &earlier));
  EXPECT_EQ(earlier.told, "ALL.ENZ earlier ./enz-kept." + inode + "\n");
  EXPECT_EQ(*linked.File("twin.enz"), kEco + "\r\n");

  // A temporary file a killed run left under the marked name of 6BASE.ENZ's.
  MemoryFileSystem killed;
  PathBuffer left;
  ASSERT_TRUE(MarkedTemporaryName(PathBuffer("6BASE.ENZ"), 0, left));
  killed.SetFile(std::string(left.view()), "the new text, never put in place\r\n");
  RecordedNotices removed;
  ASSERT_FALSE(WriteSubfiles(MakeCatalogue({kEco}), killed, noWatch, &removed));
  EXPECT_EQ(removed.told, "6BASE.ENZ removed " + std::string(left.view()) + "\n");
  EXPECT_EQ(killed.Paths(),
            (std::vector<std::string>{"5BASE.ENZ", "6BASE.ENZ", "ALL.ENZ", "ALLSYMM.ENZ"}));
}

TEST(WriteSubfiles, EmptyCatalogueMakesFourEmptyFilesReplacingOldOnes) {
  PosixFileSystem files;
  TempDirectory directory;
  ScopedWorkingDirectory inside(directory.path());
  WriteFile("ALL.ENZ", "old contents\r\n");
  ASSERT_FALSE(WriteSubfiles(EnzymeCatalogue{}, files, noWatch));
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
  for (int k = 0; k < kMaxEntries; ++k) {
    const std::string line = EnzymeLine(testing::Numbered("E", 1000 + k), std::string(56, 'G'));
    catalogue.lines[k].Assign(line);
    catalogue.sites[k] = SiteOfLine(line);
    expected += line + "\r\n";
  }
  catalogue.count = kMaxEntries;
  ASSERT_FALSE(WriteSubfiles(catalogue, files, noWatch));
  EXPECT_EQ(ReadFile("ALL.ENZ"), expected);
  EXPECT_EQ(ReadFile("5BASE.ENZ"), expected);
  EXPECT_EQ(ReadFile("ALLSYMM.ENZ"), "");
}

TEST(WriteSubfiles, ACreateFailureStopsBeforeTheLaterSubfiles) {
  PosixFileSystem files;
  TempDirectory directory;
  ScopedWorkingDirectory inside(directory.path());
  std::filesystem::create_directory("ALLSYMM.ENZ");
  const auto failure = WriteSubfiles(MakeCatalogue({kEco}), files, noWatch);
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
  const auto failure = WriteSubfiles(MakeCatalogue({kEco, kHinc}), files, noWatch);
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
    ASSERT_FALSE(WriteSubfiles(catalogue, files, noWatch));
    EXPECT_EQ(files.OpenCount(), 0);
    for (const char* name : {"ALL.ENZ", "ALLSYMM.ENZ", "6BASE.ENZ", "5BASE.ENZ"}) {
      ASSERT_NE(files.File(name), nullptr) << name;
      EXPECT_EQ(*files.File(name), ReadFile(fixtures / name)) << name << ", reads of " << readLimit;
    }
  }
}

// Each subfile takes the old one's place only when whole: a failure at any step leaves the one
// being written as it was, those written before it new, those after it untouched.
enum class Left { New, Old };

struct SubfileFailureCase {
  const char* name;
  MemoryFileSystem::Call call;
  int errorNumber;
  int skip;  // calls of that kind that succeed first: one each per subfile
  FileFailure failure;
  std::array<Left, 4> left;
};

class FailingSubfileStep : public ::testing::TestWithParam<SubfileFailureCase> {};

TEST_P(FailingSubfileStep, KeepsTheOldSubfileAndNoTemporaryFile) {
  const SubfileFailureCase& c = GetParam();
  MemoryFileSystem files;
  for (const SubfileDefinition& subfile : kSubfiles) {
    files.SetFile(subfile.name, std::string("old ") + subfile.name + "\r\n");
  }
  const std::vector<std::string> before = files.Paths();
  files.FailCall(c.call, c.errorNumber, c.skip);

  EXPECT_EQ(WriteSubfiles(MakeCatalogue({kEco, kBsa}), files, noWatch), c.failure);
  for (std::size_t k = 0; k < 4; ++k) {
    const std::string name = kSubfiles[k].name;
    EXPECT_EQ(files.File(name)->starts_with("old "), c.left[k] == Left::Old) << name;
  }
  EXPECT_EQ(files.Paths(), before) << "no temporary file left";
  EXPECT_EQ(files.OpenCount(), 0);
}

using Call = MemoryFileSystem::Call;
constexpr Left N = Left::New, O = Left::Old;

INSTANTIATE_TEST_SUITE_P(
    Steps, FailingSubfileStep,
    ::testing::Values(
        SubfileFailureCase{
            "Examine", Call::LinkStatus, EIO, 0, {EIO, FileOperation::CreateSubfile}, {O, O, O, O}},
        SubfileFailureCase{"MakeTemporary",
                           Call::MakeTemporary,
                           ENOSPC,
                           1,
                           {ENOSPC, FileOperation::CreateSubfile},
                           {N, O, O, O}},
        SubfileFailureCase{
            "Write", Call::Write, EIO, 2, {EIO, FileOperation::WriteSubfile}, {N, N, O, O}},
        SubfileFailureCase{"WriteDiskFull",
                           Call::Write,
                           ENOSPC,
                           0,
                           {ENOSPC, FileOperation::WriteSubfile},
                           {O, O, O, O}},
        SubfileFailureCase{"Attributes",
                           Call::SetMode,
                           EPERM,
                           1,
                           {EPERM, FileOperation::CopySubfileAttributes},
                           {N, O, O, O}},
        // Two closes a subfile: the descriptor written, then the copy that held it until the
        // rename.
        SubfileFailureCase{
            "Close", Call::Close, ENOSPC, 4, {ENOSPC, FileOperation::CloseSubfile}, {N, N, O, O}},
        SubfileFailureCase{
            "Rename", Call::Rename, EIO, 3, {EIO, FileOperation::RenameSubfile}, {N, N, N, O}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WriteSubfiles, AFullDiskKeepsTheLastGoodSubfileAndACatalogueNamedLikeOne) {
  // A catalogue with LF line ends named ALL.ENZ: its subfile, with CR LF, needs more room.
  MemoryFileSystem files;
  const std::string catalogue = kEco + "\n" + kHinc + "\n" + kBsa + "\n";
  files.SetFile("ALL.ENZ", catalogue);
  files.SetCapacity(catalogue.size() + 2);
  EnzymeCatalogue loaded;
  ASSERT_EQ(LoadCatalogue(SourcePath("ALL.ENZ"), loaded, files).status, LoadResult::Status::Loaded);
  SortCatalogue(loaded);
  EXPECT_EQ(WriteSubfiles(loaded, files, noWatch),
            (FileFailure{ENOSPC, FileOperation::WriteSubfile}));
  EXPECT_EQ(*files.File("ALL.ENZ"), catalogue);
  EXPECT_EQ(files.Paths(), std::vector<std::string>{"ALL.ENZ"});
}

TEST(WriteSubfiles, AnExistingSubfileKeepsItsModeOwnerAttributesLinksAndKind) {
  MemoryFileSystem files;
  files.SetFile("ALL.ENZ", "old\r\n", 0640, 1234, 5678);
  files.SetAttributeOf("ALL.ENZ", "user.note", "lab copy");
  files.AddDirectory("keep");
  files.SetFile("keep/symm.enz", "old\r\n");
  files.AddLink("ALLSYMM.ENZ", "keep/symm.enz");
  files.AddDevice("6BASE.ENZ", MemoryFileSystem::Device::Null);
  files.SetFile("5BASE.ENZ", "old\r\n");
  files.AddHardLink("5BASE.ENZ", "five.bak");

  ASSERT_FALSE(WriteSubfiles(MakeCatalogue({kEco}), files, noWatch));
  const std::string eco = kEco + "\r\n";
  const FileStatus all = *files.StatusAt("ALL.ENZ");
  EXPECT_EQ(*files.File("ALL.ENZ"), eco);
  EXPECT_EQ(all.mode, 0640u);
  EXPECT_EQ(all.owner, 1234u);
  EXPECT_EQ(all.group, 5678u);
  EXPECT_EQ(files.Attributes("ALL.ENZ").at("user.note"), "lab copy");
  EXPECT_EQ(files.StatusAt("ALLSYMM.ENZ", false)->kind, FileKind::Link);
  EXPECT_EQ(*files.File("keep/symm.enz"), eco);
  EXPECT_EQ(files.StatusAt("6BASE.ENZ")->kind, FileKind::CharacterDevice);
  EXPECT_EQ(*files.File("five.bak"), eco);
  EXPECT_EQ(files.Paths(),
            (std::vector<std::string>{"5BASE.ENZ", "6BASE.ENZ", "ALL.ENZ", "ALLSYMM.ENZ",
                                      "five.bak", "keep", "keep/symm.enz"}));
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
                         [](const auto& info) { return testing::CaseNameOf(info.param.site); });

}  // namespace
}  // namespace enzsplit
