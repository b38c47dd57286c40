#include "files/file_replacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/support/kept_copy.h"
#include "tests/support/memory_file_system.h"

namespace enzsplit {
namespace {

using Call = MemoryFileSystem::Call;
using Way = FileReplacement::Way;

constexpr std::string_view kOld = "old\r\n";
constexpr std::string_view kNew = "new contents\r\n";
// The caller's own write is no step of the replacement; a failed one is told here as Close.
constexpr ReplaceStep kWriting = ReplaceStep::Close;

// Begins, writes kNew and commits: the first failure, if any.
std::optional<ReplaceFailure> Replace(MemoryFileSystem& files, const char* path,
                                      ReplaceOptions options = {}, Way* way = nullptr) {
  NoTemporaryFileWatch watch;
  FileReplacement replacement(files, watch, options);
  if (auto failure = replacement.Begin(path)) return failure;
  if (way != nullptr) *way = replacement.way();
  if (files.Write(replacement.fd(), kNew) != static_cast<long>(kNew.size())) {
    return ReplaceFailure{errno, kWriting};
  }
  return replacement.Commit();
}

// What each kind of path becomes: the new contents where they belong, the path's kind kept.
struct KindCase {
  const char* name;
  std::function<void(MemoryFileSystem&)> setUp;
  const char* path;
  Way way;
  const char* written;  // where the new contents are to be found
  FileKind kindAfter;   // of `path`, its link not followed
};

class ReplacingEachKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(ReplacingEachKind, PutsTheNewContentsWhereThePathLeadsAndKeepsItsKind) {
  const KindCase& c = GetParam();
  MemoryFileSystem files;
  c.setUp(files);
  Way way = Way::None;
  ASSERT_EQ(Replace(files, c.path, {}, &way), std::nullopt);
  EXPECT_EQ(way, c.way);
  if (*c.written != '\0') {
    ASSERT_NE(files.File(c.written), nullptr);
    EXPECT_EQ(*files.File(c.written), kNew);
  }
  EXPECT_EQ(files.StatusAt(c.path, false)->kind, c.kindAfter);
  EXPECT_EQ(files.OpenCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReplacingEachKind,
    ::testing::Values(
        KindCase{"NewFile", [](MemoryFileSystem&) {}, "lab.enz", Way::Rename, "lab.enz",
                 FileKind::Regular},
        KindCase{"RegularFile",
                 [](MemoryFileSystem& f) { f.SetFile("lab.enz", std::string(kOld)); }, "lab.enz",
                 Way::Rename, "lab.enz", FileKind::Regular},
        KindCase{"LinkFollowedAndKept",
                 [](MemoryFileSystem& f) {
                   f.AddDirectory("store");
                   f.SetFile("store/real.enz", std::string(kOld));
                   f.AddLink("lab.enz", "store/real.enz");
                 },
                 "lab.enz", Way::Rename, "store/real.enz", FileKind::Link},
        KindCase{"RelativeLinkReadFromItsOwnDirectory",
                 [](MemoryFileSystem& f) {
                   f.AddDirectory("store");
                   f.SetFile("store/real.enz", std::string(kOld));
                   f.SetFile("real.enz", "a file of the same name in the working directory\r\n");
                   f.AddLink("store/lab.enz", "real.enz");
                 },
                 "store/lab.enz", Way::Rename, "store/real.enz", FileKind::Link},
        KindCase{"DanglingLinkMakesItsTarget",
                 [](MemoryFileSystem& f) {
                   f.AddDirectory("store");
                   f.AddLink("lab.enz", "store/later.enz");
                 },
                 "lab.enz", Way::Rename, "store/later.enz", FileKind::Link},
        KindCase{"ChainOfLinks",
                 [](MemoryFileSystem& f) {
                   f.SetFile("real.enz", std::string(kOld));
                   f.AddLink("one.enz", "real.enz");
                   f.AddLink("two.enz", "one.enz");
                 },
                 "two.enz", Way::Rename, "real.enz", FileKind::Link},
        KindCase{"DeviceWrittenInto",
                 [](MemoryFileSystem& f) { f.AddDevice("null", MemoryFileSystem::Device::Null); },
                 "null", Way::IntoDevice, "", FileKind::CharacterDevice},
        KindCase{"FifoWrittenInto", [](MemoryFileSystem& f) { f.AddFifo("out.fifo"); }, "out.fifo",
                 Way::IntoDevice, "out.fifo", FileKind::Fifo},
        KindCase{
            "LongestNameStillHasATemporaryFileBesideIt", [](MemoryFileSystem&) {},
            "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdef"
            "ghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijkl"
            "mnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghi.enz",
            Way::Rename,
            "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdef"
            "ghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijkl"
            "mnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghi.enz",
            FileKind::Regular}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileReplacement, AFileWithSeveralLinksKeepsThemAndNoCopyIsLeft) {
  MemoryFileSystem files;
  files.SetFile("lab.enz", std::string(kOld), 0640, 1234, 5678);
  files.AddHardLink("lab.enz", "backup.enz");
  const unsigned long long inode = files.StatusAt("lab.enz")->inode;
  Way way = Way::None;
  ASSERT_EQ(Replace(files, "lab.enz", {}, &way), std::nullopt);
  EXPECT_EQ(way, Way::KeepLinks);
  EXPECT_EQ(*files.File("backup.enz"), kNew);
  EXPECT_EQ(files.StatusAt("lab.enz")->inode, inode);
  EXPECT_EQ(files.StatusAt("lab.enz")->links, 2u);
  EXPECT_EQ(files.Paths(), (std::vector<std::string>{"backup.enz", "lab.enz"}));
}

TEST(FileReplacement, RefusesWhatCannotBeReplacedBeforeTouchingIt) {
  MemoryFileSystem files;
  files.AddDirectory("folder.enz");
  EXPECT_EQ(Replace(files, "folder.enz"), (ReplaceFailure{EISDIR, ReplaceStep::Examine}));
  EXPECT_EQ(Replace(files, ""), (ReplaceFailure{ENOENT, ReplaceStep::Examine}));
  EXPECT_EQ(Replace(files, "nodir/lab.enz"), (ReplaceFailure{ENOENT, ReplaceStep::Create}));
  files.AddLink("loop.enz", "loop.enz");
  EXPECT_EQ(Replace(files, "loop.enz"), (ReplaceFailure{ELOOP, ReplaceStep::Examine}));
  // A file its owner made read-only is not written over, nor one the user may only read.
  files.SetUser(1000, 100, false);
  files.SetFile("kept.enz", std::string(kOld), 0444, 1000, 100);
  EXPECT_EQ(Replace(files, "kept.enz"), (ReplaceFailure{EACCES, ReplaceStep::Examine}));
  EXPECT_EQ(*files.File("kept.enz"), kOld);
  files.SetFile("theirs.enz", std::string(kOld), 0644, 1234, 100);
  EXPECT_EQ(Replace(files, "theirs.enz"), (ReplaceFailure{EACCES, ReplaceStep::Examine}));
  EXPECT_EQ(*files.File("theirs.enz"), kOld);
  EXPECT_EQ(files.Paths(),
            (std::vector<std::string>{"folder.enz", "kept.enz", "loop.enz", "theirs.enz"}));
}

// Root may write any file, whatever its owner's write bit says, as the system lets it.
TEST(FileReplacement, RootReplacesAReadOnlyFile) {
  MemoryFileSystem files;
  files.SetUser(0, 0, true);
  files.SetFile("kept.enz", std::string(kOld), 0444, 0, 0);
  ASSERT_EQ(Replace(files, "kept.enz"), std::nullopt);
  EXPECT_EQ(*files.File("kept.enz"), kNew);
  EXPECT_EQ(files.StatusAt("kept.enz")->mode, 0444u);
}

// Owner before mode: a change of owner clears the set-id bits, so a mode set before it would
// lose them.
struct ModeCase {
  const char* name;
  unsigned mode, owner, group;
  bool privileged;
  unsigned modeAfter, ownerAfter, groupAfter;
};

class ReplacedFileMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ReplacedFileMode, KeepsOwnerGroupAndEveryModeBit) {
  const ModeCase& c = GetParam();
  MemoryFileSystem files;
  files.SetUser(c.privileged ? 0 : 1000, c.privileged ? 0 : 100, c.privileged);
  files.SetFile("lab.enz", std::string(kOld), c.mode, c.owner, c.group);
  ASSERT_EQ(Replace(files, "lab.enz"), std::nullopt);
  const FileStatus status = *files.StatusAt("lab.enz");
  EXPECT_EQ(status.mode, c.modeAfter) << std::oct << status.mode;
  EXPECT_EQ(status.owner, c.ownerAfter);
  EXPECT_EQ(status.group, c.groupAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ReplacedFileMode,
    ::testing::Values(ModeCase{"Plain", 0640, 1234, 5678, true, 0640, 1234, 5678},
                      ModeCase{"SetGroupId", 02670, 1234, 5678, true, 02670, 1234, 5678},
                      ModeCase{"SetUserId", 04755, 1234, 5678, true, 04755, 1234, 5678},
                      ModeCase{"Sticky", 01644, 1234, 5678, true, 01644, 1234, 5678},
                      ModeCase{"OwnFile", 0600, 1000, 100, false, 0600, 1000, 100},
                      // Not root: another's file becomes the user's own, without the set-id
                      // bits that would now run as the user.
                      ModeCase{"AnothersFile", 04775, 1234, 100, false, 0775, 1000, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileReplacement, ANewFileGetsTheModeTheUmaskLeaves) {
  MemoryFileSystem files;
  files.SetCreationMask(027);
  ASSERT_EQ(Replace(files, "new.enz"), std::nullopt);
  EXPECT_EQ(files.StatusAt("new.enz")->mode, 0640u);
}

TEST(FileReplacement, KeepsTheAclAndTheUserAndSecurityAttributes) {
  MemoryFileSystem files;
  files.SetFile("lab.enz", std::string(kOld));
  const std::string acl("\x02\0\0\0\x01\0\x06\0\xff\xff\xff\xff", 12);
  files.SetAttributeOf("lab.enz", "system.posix_acl_access", acl);
  files.SetAttributeOf("lab.enz", "user.origin", "REBASE 612");
  files.SetAttributeOf("lab.enz", "security.selinux", "user_u:object_r:user_home_t");
  files.SetAttributeOf("lab.enz", "trusted.overlay", "root's own");
  ASSERT_EQ(Replace(files, "lab.enz"), std::nullopt);
  EXPECT_EQ(files.Attributes("lab.enz"),
            (std::map<std::string, std::string>{{"security.selinux", "user_u:object_r:user_home_t"},
                                                {"system.posix_acl_access", acl},
                                                {"trusted.overlay", "root's own"},
                                                {"user.origin", "REBASE 612"}}));
}

// Attributes only a privileged user may set are kept where allowed, and gone without where
// not, as cp -a does: they must not stop every later update.
TEST(FileReplacement, GoesOnWithoutTheAttributesTheUserMayNotSet) {
  MemoryFileSystem files;
  files.SetUser(1000, 100, false);
  files.SetFile("lab.enz", std::string(kOld), 0644, 1000, 100);
  files.SetAttributeOf("lab.enz", "security.selinux", "user_u:object_r:user_home_t");
  files.SetAttributeOf("lab.enz", "user.origin", "REBASE 612");
  ASSERT_EQ(Replace(files, "lab.enz"), std::nullopt);
  EXPECT_EQ(*files.File("lab.enz"), kNew);
  EXPECT_EQ(files.Attributes("lab.enz"),
            (std::map<std::string, std::string>{{"user.origin", "REBASE 612"}}));
}

// A directory's default ACL: a new file gets what any new file there gets (its ACL, not
// narrowed by a mode the program chose), a replaced one exactly the old file's, or none.
TEST(FileReplacement, ADefaultAclShapesANewFileButNotAReplacedOne) {
  MemoryFileSystem files;
  files.SetCreationMask(022);
  files.AddDirectory("shared");
  const std::string acl("\x02\0\0\0\x08\0\x06\0\x32\0\0\0", 12);
  files.SetAttributeOf("shared", "system.posix_acl_default", acl);
  files.SetFile("shared/old.enz", std::string(kOld), 0640, 0, 0);

  ASSERT_EQ(Replace(files, "shared/new.enz"), std::nullopt);
  EXPECT_EQ(files.StatusAt("shared/new.enz")->mode, 0666u);
  EXPECT_EQ(files.Attributes("shared/new.enz").count("system.posix_acl_access"), 1u);

  ASSERT_EQ(Replace(files, "shared/old.enz"), std::nullopt);
  EXPECT_EQ(files.StatusAt("shared/old.enz")->mode, 0640u);
  EXPECT_TRUE(files.Attributes("shared/old.enz").empty()) << "no access widened";
}

// A non-root user's own set-user-id file stays so: it still runs as the same user.
TEST(FileReplacement, AUsersOwnSetIdFileKeepsItsBitsWhenTheGroupCannotBeKept) {
  MemoryFileSystem files;
  files.SetUser(1000, 100, false);
  files.SetFile("tool.enz", std::string(kOld), 04755, 1000, 200);
  ASSERT_EQ(Replace(files, "tool.enz"), std::nullopt);
  EXPECT_EQ(files.StatusAt("tool.enz")->mode, 04755u);
}

// A failure at any call leaves the file as it was and no temporary file.
struct FailureCase {
  const char* name;
  bool severalLinks;
  Call call;
  int skip;
  ReplaceFailure failure;
};

class FailingCall : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailingCall, LeavesTheFileAsItWasAndNoTemporaryFile) {
  const FailureCase& c = GetParam();
  MemoryFileSystem files;
  files.SetUser(0, 0, true);
  files.SetFile("lab.enz", std::string(kOld), 02670, 1234, 5678);
  files.SetAttributeOf("lab.enz", "user.origin", "REBASE");
  if (c.severalLinks) files.AddHardLink("lab.enz", "backup.enz");
  const std::vector<std::string> before = files.Paths();
  files.FailCall(c.call, c.failure.errorNumber, c.skip);

  EXPECT_EQ(Replace(files, "lab.enz", {.sync = true}), c.failure);
  EXPECT_EQ(*files.File("lab.enz"), kOld);
  EXPECT_EQ(files.StatusAt("lab.enz")->mode, 02670u);
  EXPECT_EQ(files.Paths(), before);
  EXPECT_EQ(files.OpenCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FailingCall,
    ::testing::Values(
        FailureCase{"LinkStatus", false, Call::LinkStatus, 0, {EIO, ReplaceStep::Examine}},
        FailureCase{"MakeTemporary", false, Call::MakeTemporary, 0, {ENOSPC, ReplaceStep::Create}},
        FailureCase{"Write", false, Call::Write, 0, {ENOSPC, kWriting}},
        FailureCase{"StatusOf", false, Call::StatusOf, 0, {EIO, ReplaceStep::Create}},
        FailureCase{"SetOwner", false, Call::SetOwner, 0, {EIO, ReplaceStep::Attributes}},
        FailureCase{"SetMode", false, Call::SetMode, 0, {EIO, ReplaceStep::Attributes}},
        FailureCase{
            "ListAttributes", false, Call::ListAttributes, 0, {EIO, ReplaceStep::Attributes}},
        FailureCase{"GetAttribute", false, Call::GetAttribute, 0, {EIO, ReplaceStep::Attributes}},
        FailureCase{
            "SetAttribute", false, Call::SetAttribute, 0, {ENOSPC, ReplaceStep::Attributes}},
        FailureCase{"Sync", false, Call::Sync, 0, {EIO, ReplaceStep::Sync}},
        FailureCase{"Close", false, Call::Close, 0, {ENOSPC, ReplaceStep::Close}},
        FailureCase{"Rename", false, Call::Rename, 0, {EIO, ReplaceStep::Rename}},
        // Written in place (several links): the new contents wait in the temporary file, the
        // file itself is opened, locked, its old bytes kept, a copy synced beside it, and only
        // then written over; each failure puts the old bytes back.
        FailureCase{"InPlaceOpen", true, Call::OpenForUpdating, 0, {EMFILE, ReplaceStep::Create}},
        FailureCase{"InPlaceLock", true, Call::Lock, 0, {ENOLCK, ReplaceStep::Create}},
        FailureCase{"KeepOldBytes", true, Call::Read, 0, {EIO, ReplaceStep::KeepCopy}},
        FailureCase{"KeepCopyCreate", true, Call::CreateNew, 0, {ENOSPC, ReplaceStep::KeepCopy}},
        FailureCase{"KeepCopyWrite", true, Call::Write, 1, {ENOSPC, ReplaceStep::KeepCopy}},
        FailureCase{
            "KeepCopyWriteOfTheOldText", true, Call::Write, 2, {ENOSPC, ReplaceStep::KeepCopy}},
        FailureCase{"KeepCopySync", true, Call::Sync, 0, {EIO, ReplaceStep::KeepCopy}},
        FailureCase{"OverwriteSeek", true, Call::Seek, 2, {EIO, ReplaceStep::Overwrite}},
        FailureCase{"OverwriteWrite", true, Call::Write, 3, {EFBIG, ReplaceStep::Overwrite}},
        FailureCase{"OverwriteTruncate", true, Call::Truncate, 0, {EIO, ReplaceStep::Overwrite}},
        FailureCase{"InPlaceSync", true, Call::Sync, 1, {EIO, ReplaceStep::Sync}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileReplacement, AFullDiskCostsNeitherTheOldFileNorItsLinkedTwin) {
  for (bool severalLinks : {false, true}) {
    MemoryFileSystem files;
    files.SetFile("lab.enz", std::string(kOld));
    if (severalLinks) files.AddHardLink("lab.enz", "backup.enz");
    files.SetCapacity(kOld.size() * (severalLinks ? 2 : 1) + 4);
    EXPECT_TRUE(Replace(files, "lab.enz")) << severalLinks;
    EXPECT_EQ(*files.File("lab.enz"), kOld) << severalLinks;
    EXPECT_EQ(files.Paths().size(), severalLinks ? 2u : 1u) << severalLinks;
  }
}

// Two runs that write one hard-linked file take turns at the commit: each reads the old
// contents only when its new ones are complete, so neither empties the file for the other.
TEST(FileReplacement, TwoWritersOfOneLinkedFileLeaveOneWholeVersion) {
  MemoryFileSystem files;
  files.SetFile("lab.enz", std::string(kOld));
  files.AddHardLink("lab.enz", "other.enz");
  NoTemporaryFileWatch watch;
  FileReplacement first(files, watch), second(files, watch);
  ASSERT_EQ(first.Begin("lab.enz"), std::nullopt);
  ASSERT_EQ(second.Begin("lab.enz"), std::nullopt);
  EXPECT_EQ(*files.File("other.enz"), kOld) << "nothing is touched before the commit";
  ASSERT_EQ(files.Write(first.fd(), "first, and longer\r\n"), 19);
  ASSERT_EQ(files.Write(second.fd(), "second\r\n"), 8);
  ASSERT_EQ(second.Commit(), std::nullopt);
  EXPECT_EQ(*files.File("other.enz"), "second\r\n");
  ASSERT_EQ(first.Commit(), std::nullopt);
  EXPECT_EQ(*files.File("other.enz"), "first, and longer\r\n");
  EXPECT_EQ(files.Paths(), (std::vector<std::string>{"lab.enz", "other.enz"}));
  EXPECT_EQ(files.OpenCount(), 0);
}

// A rename the system refuses (a sticky directory, a mount point) while the file may be
// written: the file is written in place, safely, as sort -o manages.
TEST(FileReplacement, ARefusedRenameWritesTheFileInPlace) {
  for (const int refusal : {EPERM, EBUSY, EXDEV}) {
    MemoryFileSystem files;
    files.SetFile("lab.enz", std::string(kOld));
    files.FailCall(Call::Rename, refusal);
    ASSERT_EQ(Replace(files, "lab.enz"), std::nullopt) << refusal;
    EXPECT_EQ(*files.File("lab.enz"), kNew) << refusal;
    EXPECT_EQ(files.Paths(), std::vector<std::string>{"lab.enz"}) << refusal;
  }
}

// The old bytes are kept before the file is written over: written over, never emptied first,
// and cut to its new length last.
TEST(FileReplacement, InPlaceTheFileIsNeitherEmptiedNorCutBeforeItIsWritten) {
  MemoryFileSystem files;
  files.SetFile("lab.enz", std::string(kOld));
  files.AddHardLink("lab.enz", "other.enz");
  ASSERT_EQ(Replace(files, "lab.enz"), std::nullopt);
  const std::vector<Call>& calls = files.Calls();
  const auto at = [&](Call call, std::size_t from = 0) {
    return std::find(calls.begin() + static_cast<long>(from), calls.end(), call) - calls.begin();
  };
  EXPECT_EQ(std::count(calls.begin(), calls.end(), Call::CreateForWriting), 0);
  EXPECT_LT(at(Call::Lock), at(Call::CreateNew)) << "locked before anything is read or kept";
  EXPECT_LT(at(Call::Sync), at(Call::Truncate)) << "the copy is on the disk first";
  EXPECT_LT(at(Call::Write, at(Call::Sync)), at(Call::Truncate)) << "written, then cut";
}

// A killed run may leave its copy of the old contents beside the file. A copy is this
// program's for this file only when its first line says so and it is the file's owner's or the
// user's: the run then tells where it is (earlierCopy) and, recognised or not, leaves it as it
// is and keeps a copy of its own under another name, removed once the file is written.
struct EarlierCopyCase {
  const char* name;
  bool marked;     // its first line is the mark of this file
  unsigned owner;  // the file's owner is 1234, the user root
  bool recognised;
};

class EarlierCopy : public ::testing::TestWithParam<EarlierCopyCase> {};

TEST_P(EarlierCopy, IsToldWhenItIsThisProgramsAndNeverStopsTheRun) {
  const EarlierCopyCase& c = GetParam();
  MemoryFileSystem files;
  files.SetFile("lab.enz", std::string(kOld), 0644, 1234, 1234);
  files.AddHardLink("lab.enz", "other.enz");
  const std::string inode = std::to_string(files.StatusAt("lab.enz")->inode);
  const std::string kept = "enz-kept." + inode;
  const std::string earlier =
      (c.marked ? testing::KeptCopyMarkLine("lab.enz", inode) : std::string()) + "older\r\n";
  files.SetFile(kept, earlier, 0600, c.owner, c.owner);
  NoTemporaryFileWatch watch;
  FileReplacement replacement(files, watch);
  ASSERT_EQ(replacement.Begin("lab.enz"), std::nullopt);
  ASSERT_EQ(files.Write(replacement.fd(), kNew), static_cast<long>(kNew.size()));
  EXPECT_EQ(replacement.Commit(), std::nullopt);
  EXPECT_EQ(replacement.earlierCopy().view(), c.recognised ? "./" + kept : "");
  EXPECT_EQ(*files.File("other.enz"), kNew);
  EXPECT_EQ(*files.File(kept), earlier);
  EXPECT_EQ(files.Paths(), (std::vector<std::string>{kept, "lab.enz", "other.enz"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, EarlierCopy,
                         ::testing::Values(EarlierCopyCase{"OfTheFilesOwner", true, 1234, true},
                                           EarlierCopyCase{"OfTheUser", true, 0, true},
                                           EarlierCopyCase{"OfAnotherUser", true, 777, false},
                                           EarlierCopyCase{"WithoutTheMark", false, 1234, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// When even putting the old bytes back fails, the synced copy beside the file stays: it is
// then the only whole one.
TEST(FileReplacement, TheCopyStaysWhenTheOldBytesCannotBePutBack) {
  MemoryFileSystem files;
  files.SetFile("lab.enz", std::string(kOld));
  files.AddHardLink("lab.enz", "other.enz");
  const std::string kept = "enz-kept." + std::to_string(files.StatusAt("lab.enz")->inode);
  files.FailCall(Call::Truncate, EIO);
  files.FailCall(Call::Truncate, EIO);
  EXPECT_EQ(Replace(files, "lab.enz"), (ReplaceFailure{EIO, ReplaceStep::Overwrite}));
  ASSERT_NE(files.File(kept), nullptr);
  EXPECT_TRUE(files.File(kept)->starts_with(kKeptCopyMark)) << *files.File(kept);
  EXPECT_TRUE(files.File(kept)->ends_with(", before a run wrote it in place; it follows\n" +
                                          std::string(kOld)))
      << *files.File(kept);
}

TEST(FileReplacement, WritesInPlaceWhereTheDirectoryTakesNoNewFileIfAsked) {
  MemoryFileSystem files;
  files.AddDirectory("shared", false);
  files.SetFile("shared/ALL.ENZ", std::string(kOld));
  EXPECT_EQ(Replace(files, "shared/ALL.ENZ"), (ReplaceFailure{EACCES, ReplaceStep::Create}));
  EXPECT_EQ(*files.File("shared/ALL.ENZ"), kOld);
  Way way = Way::None;
  EXPECT_EQ(Replace(files, "shared/ALL.ENZ", {.inPlaceWhenNoTemporary = true}, &way), std::nullopt);
  EXPECT_EQ(way, Way::InPlace);
  EXPECT_EQ(*files.File("shared/ALL.ENZ"), kNew);
  EXPECT_EQ(files.Paths(), (std::vector<std::string>{"shared", "shared/ALL.ENZ"}));

  // A full disk, or a file-size limit, part way leaves the old contents whole.
  const std::string longer(300, 'x');
  files.SetCapacity(kNew.size() + 100);
  NoTemporaryFileWatch watch;
  FileReplacement replacement(files, watch, {.inPlaceWhenNoTemporary = true});
  ASSERT_EQ(replacement.Begin("shared/ALL.ENZ"), std::nullopt);
  ASSERT_EQ(files.Write(replacement.fd(), longer), 300) << "it waits in memory, not on the disk";
  EXPECT_EQ(replacement.Commit(), (ReplaceFailure{ENOSPC, ReplaceStep::Overwrite}));
  EXPECT_EQ(*files.File("shared/ALL.ENZ"), kNew);
}

// The path of the `attempt`-th marked name of lab.enz's temporary file, as the tree names it.
std::string MarkedName(int attempt, const char* target = "lab.enz") {
  PathBuffer name;
  EXPECT_TRUE(MarkedTemporaryName(PathBuffer(target), attempt, name));
  std::string path(name.view());
  return path.starts_with("./") ? path.substr(2) : path;
}

// A temporary file that a killed run left under one of the file's marked names is removed by
// the next run that replaces the file, which tells the caller (removedTemporaries); a file of a
// like name is left as it is when it is another user's, has a second name, is held by a
// running run, or has none of the marked names.
struct LeftTemporaryCase {
  const char* name;
  int attempt;     // which marked name it has; -1: one that is none of them
  unsigned owner;  // lab.enz's owner is 1234, the user root
  bool secondName;
  bool held;  // a running run holds its lock
  bool removed;
};

class LeftTemporary : public ::testing::TestWithParam<LeftTemporaryCase> {};

TEST_P(LeftTemporary, IsRemovedOnlyWhenItIsAKilledRunsOwn) {
  const LeftTemporaryCase& c = GetParam();
  MemoryFileSystem files;
  files.SetFile("lab.enz", std::string(kOld), 0644, 1234, 1234);
  const std::string left = c.attempt >= 0 ? MarkedName(c.attempt) : "enz.Ab3dE9";
  const std::string text = "the new text of a killed run\r\n";
  files.SetFile(left, text, 0644, c.owner, c.owner);
  if (c.secondName) files.AddHardLink(left, "kept.enz");
  OwnedDescriptor holder(files, c.held ? files.OpenForReading(left.c_str()) : -1);
  if (c.held) {
    ASSERT_EQ(files.TryLock(holder.get()), 0);
  }
  for (const bool unnamed : {false, true}) {
    SCOPED_TRACE(unnamed ? "made without a name" : "named from the start");
    files.SetUnnamedTemporaries(unnamed);
    NoTemporaryFileWatch watch;
    FileReplacement replacement(files, watch);
    ASSERT_EQ(replacement.Begin("lab.enz"), std::nullopt);
    std::vector<std::string> removed;
    for (const PathBuffer& path : replacement.removedTemporaries()) {
      removed.emplace_back(path.view());
    }
    const bool removedNow = c.removed && !unnamed;  // the second round finds it gone
    EXPECT_EQ(removed,
              removedNow ? std::vector<std::string>{"./" + left} : std::vector<std::string>{});
    ASSERT_EQ(files.Write(replacement.fd(), kNew), static_cast<long>(kNew.size()));
    ASSERT_EQ(replacement.Commit(), std::nullopt);
    EXPECT_EQ(*files.File("lab.enz"), kNew);
    std::vector<std::string> after = {"lab.enz"};
    if (c.secondName) after.insert(after.begin(), "kept.enz");
    if (!c.removed) after.push_back(left);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(files.Paths(), after);
    if (!c.removed) {
      ASSERT_NE(files.File(left), nullptr);
      EXPECT_EQ(*files.File(left), text);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftTemporary,
    ::testing::Values(LeftTemporaryCase{"OfTheUser", 0, 0, false, false, true},
                      LeftTemporaryCase{"OfTheFilesOwner", 0, 1234, false, false, true},
                      LeftTemporaryCase{"UnderTheSecondName", 1, 0, false, false, true},
                      LeftTemporaryCase{"OfAnotherUser", 0, 777, false, false, false},
                      LeftTemporaryCase{"WithASecondName", 0, 0, true, false, false},
                      LeftTemporaryCase{"HeldByARunningRun", 0, 0, false, true, false},
                      LeftTemporaryCase{"UnderALikeName", -1, 0, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Where files can be made without a name, the temporary file has none while it is written; a
// new file is linked in under its own name, and one that replaces a file gets its marked name
// only after the close is checked and the lock taken, just before the rename.
TEST(FileReplacement, AFileMadeWithoutANameHasNoneUntilItIsInPlace) {
  for (const bool existed : {false, true}) {
    SCOPED_TRACE(existed ? "replacing a file" : "a new file");
    MemoryFileSystem files;
    files.SetUnnamedTemporaries(true);
    if (existed) files.SetFile("lab.enz", std::string(kOld));
    const std::vector<std::string> before = files.Paths();
    NoTemporaryFileWatch watch;
    FileReplacement replacement(files, watch);
    ASSERT_EQ(replacement.Begin("lab.enz"), std::nullopt);
    ASSERT_EQ(files.Write(replacement.fd(), kNew), static_cast<long>(kNew.size()));
    EXPECT_EQ(files.Paths(), before);
    ASSERT_EQ(replacement.Commit(), std::nullopt);
    EXPECT_EQ(*files.File("lab.enz"), kNew);
    EXPECT_EQ(files.Paths(), std::vector<std::string>{"lab.enz"});
    EXPECT_EQ(files.OpenCount(), 0);
    const std::vector<Call>& calls = files.Calls();
    const auto at = [&](Call call) { return std::find(calls.begin(), calls.end(), call); };
    EXPECT_LT(at(Call::Close), at(Call::LinkUnnamed)) << "closed, and checked, before it is named";
    if (existed) {
      EXPECT_LT(at(Call::TryLock), at(Call::LinkUnnamed)) << "locked before it has a name";
      EXPECT_LT(at(Call::LinkUnnamed), at(Call::Rename));
    } else {
      EXPECT_EQ(at(Call::Rename), calls.end()) << "linked in under its own name";
    }
  }
}

// A failure on the way leaves the file as it was and no name of the temporary file: a close
// that fails comes before any name is made, a failed link before any rename. With no
// descriptor to spare for the copy that holds the file, it is named first and closed just
// before the rename.
struct UnnamedFailureCase {
  const char* name;
  bool existed;
  Call call;
  int errorNumber;
  std::optional<ReplaceFailure> failure;
  std::optional<Call> notMade;  // a call that must not have been made
};

class UnnamedTemporaryFailure : public ::testing::TestWithParam<UnnamedFailureCase> {};

TEST_P(UnnamedTemporaryFailure, LeavesTheFileAsItWasAndNoName) {
  const UnnamedFailureCase& c = GetParam();
  MemoryFileSystem files;
  files.SetUnnamedTemporaries(true);
  if (c.existed) files.SetFile("lab.enz", std::string(kOld));
  files.FailCall(c.call, c.errorNumber);
  EXPECT_EQ(Replace(files, "lab.enz"), c.failure);
  const std::string* left = files.File("lab.enz");
  const std::string_view expected = !c.failure ? kNew : c.existed ? kOld : "none";
  EXPECT_EQ(left != nullptr ? std::string_view(*left) : "none", expected);
  EXPECT_EQ(files.Paths().size(), left != nullptr ? 1u : 0u);
  EXPECT_EQ(files.OpenCount(), 0);
  if (c.notMade) {
    const std::vector<Call>& calls = files.Calls();
    EXPECT_EQ(std::find(calls.begin(), calls.end(), *c.notMade), calls.end());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, UnnamedTemporaryFailure,
    ::testing::Values(UnnamedFailureCase{"CloseOfANewFile", false, Call::Close, ENOSPC,
                                         ReplaceFailure{ENOSPC, ReplaceStep::Close},
                                         Call::LinkUnnamed},
                      UnnamedFailureCase{"CloseOfAReplacement", true, Call::Close, ENOSPC,
                                         ReplaceFailure{ENOSPC, ReplaceStep::Close},
                                         Call::LinkUnnamed},
                      UnnamedFailureCase{"LinkOfANewFile", false, Call::LinkUnnamed, EIO,
                                         ReplaceFailure{EIO, ReplaceStep::Rename}, Call::Rename},
                      UnnamedFailureCase{"LinkOfAReplacement", true, Call::LinkUnnamed, EIO,
                                         ReplaceFailure{EIO, ReplaceStep::Rename}, Call::Rename},
                      UnnamedFailureCase{"RenameOfAReplacement", true, Call::Rename, EIO,
                                         ReplaceFailure{EIO, ReplaceStep::Rename}, std::nullopt},
                      UnnamedFailureCase{"NoDescriptorToSpareForANewFile", false, Call::Duplicate,
                                         EMFILE, std::nullopt, std::nullopt},
                      UnnamedFailureCase{"NoDescriptorToSpareForAReplacement", true,
                                         Call::Duplicate, EMFILE, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A file made at the target while the new one was written is replaced, as a rename replaces it.
TEST(FileReplacement, AFileMadeMeanwhileIsReplaced) {
  MemoryFileSystem files;
  files.SetUnnamedTemporaries(true);
  NoTemporaryFileWatch watch;
  FileReplacement replacement(files, watch);
  ASSERT_EQ(replacement.Begin("lab.enz"), std::nullopt);
  ASSERT_EQ(files.Write(replacement.fd(), kNew), static_cast<long>(kNew.size()));
  files.SetFile("lab.enz", "made meanwhile\r\n");
  ASSERT_EQ(replacement.Commit(), std::nullopt);
  EXPECT_EQ(*files.File("lab.enz"), kNew);
  EXPECT_EQ(files.Paths(), std::vector<std::string>{"lab.enz"});
}

// Runs replacing one file at once each take a marked name of their own, and none takes another's
// for a killed run's: the lock tells. With every marked name taken, a name of random letters.
TEST(FileReplacement, RunsAtOnceLeaveEachOthersTemporaryFiles) {
  MemoryFileSystem files;
  files.SetFile("lab.enz", std::string(kOld));
  NoTemporaryFileWatch watch;
  FileReplacement first(files, watch), second(files, watch), third(files, watch);
  ASSERT_EQ(first.Begin("lab.enz"), std::nullopt);
  ASSERT_EQ(second.Begin("lab.enz"), std::nullopt);
  ASSERT_EQ(third.Begin("lab.enz"), std::nullopt);
  EXPECT_TRUE(second.removedTemporaries().empty());
  EXPECT_TRUE(third.removedTemporaries().empty());
  const std::vector<std::string> paths = files.Paths();
  EXPECT_EQ(paths.size(), 4u);
  EXPECT_NE(std::find(paths.begin(), paths.end(), MarkedName(0)), paths.end());
  EXPECT_NE(std::find(paths.begin(), paths.end(), MarkedName(1)), paths.end());
  for (FileReplacement* run : {&first, &second, &third}) {
    ASSERT_EQ(files.Write(run->fd(), kNew), static_cast<long>(kNew.size()));
    ASSERT_EQ(run->Commit(), std::nullopt);
  }
  EXPECT_EQ(*files.File("lab.enz"), kNew);
  EXPECT_EQ(files.Paths(), std::vector<std::string>{"lab.enz"});
  EXPECT_EQ(files.OpenCount(), 0);
}

}  // namespace
}  // namespace enzsplit
