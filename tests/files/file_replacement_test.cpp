#include "files/file_replacement.h"

#include <gtest/gtest.h>

#include <functional>

#include "files/memory_file_system.h"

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
                 "null", Way::Into, "", FileKind::CharacterDevice},
        KindCase{"FifoWrittenInto", [](MemoryFileSystem& f) { f.AddFifo("out.fifo"); }, "out.fifo",
                 Way::Into, "out.fifo", FileKind::Fifo},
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
                                                {"user.origin", "REBASE 612"}}));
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
        FailureCase{"Rename", false, Call::Rename, 0, {EXDEV, ReplaceStep::Rename}},
        FailureCase{
            "CopyAsideOpen", true, Call::OpenForReading, 0, {EMFILE, ReplaceStep::KeepCopy}},
        FailureCase{"CopyAsideRead", true, Call::Read, 0, {EIO, ReplaceStep::KeepCopy}},
        FailureCase{"CopyAsideWrite", true, Call::Write, 0, {ENOSPC, ReplaceStep::KeepCopy}},
        FailureCase{"CopyAsideClose", true, Call::Close, 1, {EIO, ReplaceStep::KeepCopy}},
        FailureCase{"InPlaceOpen", true, Call::CreateForWriting, 0, {EMFILE, ReplaceStep::Create}},
        FailureCase{"InPlaceWrite", true, Call::Write, 1, {ENOSPC, kWriting}},
        FailureCase{"InPlaceSync", true, Call::Sync, 0, {EIO, ReplaceStep::Sync}},
        FailureCase{"InPlaceClose", true, Call::Close, 2, {ENOSPC, ReplaceStep::Close}}),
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
}

}  // namespace
}  // namespace enzsplit
