// The real file system under the seam: what only a disk shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "files/file_replacement.h"
#include "files/file_system.h"
#include "tests/support/temp_directory.h"

namespace enzsplit {
namespace {

using testing::ReadFile;
using testing::TempDirectory;
using testing::WriteFile;

namespace fs = std::filesystem;

// An access ACL giving user 1234 read and write: version 2, then tag, permissions, id.
std::string AclForUser1234() {
  std::string acl;
  const auto add32 = [&](std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) acl += static_cast<char>(value >> shift);
  };
  const auto entry = [&](std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
    acl += static_cast<char>(tag);
    acl += static_cast<char>(tag >> 8);
    acl += static_cast<char>(permissions);
    acl += static_cast<char>(permissions >> 8);
    add32(id);
  };
  add32(2);
  entry(0x01, 6, 0xFFFFFFFF);  // the owner
  entry(0x02, 6, 1234);        // user 1234
  entry(0x04, 4, 0xFFFFFFFF);  // the group
  entry(0x10, 6, 0xFFFFFFFF);  // the mask
  entry(0x20, 0, 0xFFFFFFFF);  // others
  return acl;
}

std::string Attribute(const fs::path& path, const char* name) {
  char value[256];
  const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
  return size < 0 ? "" : std::string(value, static_cast<std::size_t>(size));
}

TEST(PosixFileReplacement, KeepsTheAclAndAUserAttributeAndLeavesNothingElse) {
  TempDirectory directory;
  const fs::path lab = directory / "lab.enz";
  WriteFile(lab, "old\r\n");
  ASSERT_EQ(::chmod(lab.c_str(), 0640), 0);
  const std::string acl = AclForUser1234();
  if (::setxattr(lab.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0 ||
      ::setxattr(lab.c_str(), "user.origin", "REBASE", 6, 0) != 0) {
    GTEST_SKIP() << "this file system keeps no ACL or user attribute";
  }
  PosixFileSystem files;
  NoTemporaryFileWatch watch;
  FileReplacement replacement(files, watch, {.sync = true});
  ASSERT_EQ(replacement.Begin(lab.c_str()), std::nullopt);
  ASSERT_EQ(files.Write(replacement.fd(), "new\r\n"), 5);
  ASSERT_EQ(replacement.Commit(), std::nullopt);

  EXPECT_EQ(ReadFile(lab), "new\r\n");
  EXPECT_EQ(Attribute(lab, "system.posix_acl_access"), acl);
  EXPECT_EQ(Attribute(lab, "user.origin"), "REBASE");
  EXPECT_EQ(fs::status(lab).permissions(), static_cast<fs::perms>(0660)) << "the mask shows";
  EXPECT_EQ(std::distance(fs::directory_iterator(directory.path()), fs::directory_iterator{}), 1);
}

// Writes `text` to `path` through FileReplacement on the real files.
void ReplaceOnDisk(const fs::path& path, std::string_view text) {
  PosixFileSystem files;
  NoTemporaryFileWatch watch;
  FileReplacement replacement(files, watch);
  ASSERT_EQ(replacement.Begin(path.c_str()), std::nullopt);
  ASSERT_EQ(files.Write(replacement.fd(), text), static_cast<long>(text.size()));
  ASSERT_EQ(replacement.Commit(), std::nullopt);
}

// A directory's default ACL: a new file gets what open(O_CREAT, 0666) gives any new file there
// (a colleague named in it may write), a replaced file without an ACL gains none.
TEST(PosixFileReplacement, ADefaultAclShapesANewFileAsOpenWouldButNotAReplacedOne) {
  TempDirectory directory;
  const std::string acl = AclForUser1234();
  const fs::path shared = directory / "shared";
  fs::create_directory(shared);
  WriteFile(shared / "old.enz", "old\r\n");
  ASSERT_EQ(::chmod((shared / "old.enz").c_str(), 0640), 0);
  if (::setxattr(shared.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0) {
    GTEST_SKIP() << "this file system keeps no ACL";
  }
  const int reference = ::open((shared / "by-open.enz").c_str(), O_CREAT | O_WRONLY, 0666);
  ASSERT_GE(reference, 0);
  ::close(reference);

  ReplaceOnDisk(shared / "new.enz", "new\r\n");
  EXPECT_EQ(Attribute(shared / "new.enz", "system.posix_acl_access"),
            Attribute(shared / "by-open.enz", "system.posix_acl_access"));
  EXPECT_EQ(fs::status(shared / "new.enz").permissions(),
            fs::status(shared / "by-open.enz").permissions());

  ReplaceOnDisk(shared / "old.enz", "new\r\n");
  EXPECT_EQ(Attribute(shared / "old.enz", "system.posix_acl_access"), "");
  EXPECT_EQ(fs::status(shared / "old.enz").permissions(), static_cast<fs::perms>(0640));
}

TEST(PosixFileReplacement, ReplacesAFileWhoseNameIsAsLongAsNamesGo) {
  TempDirectory directory;
  const fs::path lab = directory / (std::string(251, 'n') + ".enz");
  WriteFile(lab, "old\r\n");
  PosixFileSystem files;
  NoTemporaryFileWatch watch;
  FileReplacement replacement(files, watch);
  ASSERT_EQ(replacement.Begin(lab.c_str()), std::nullopt);
  ASSERT_EQ(files.Write(replacement.fd(), "new\r\n"), 5);
  ASSERT_EQ(replacement.Commit(), std::nullopt);
  EXPECT_EQ(ReadFile(lab), "new\r\n");
}

// On a disk: a temporary file that a killed run left under the file's marked name is removed by
// the next run; while another process holds its lock (a run still writing), it stays.
TEST(PosixFileReplacement, RemovesAKilledRunsTemporaryFileButNotARunningRunsOne) {
  TempDirectory directory;
  const fs::path lab = directory / "lab.enz";
  WriteFile(lab, "old\r\n");
  PathBuffer left;
  ASSERT_TRUE(MarkedTemporaryName(PathBuffer(lab.string()), 0, left));
  WriteFile(left.c_str(), "the new text of a killed run\r\n");
  const auto replace = [&](std::string_view text) {
    PosixFileSystem files;
    NoTemporaryFileWatch watch;
    FileReplacement replacement(files, watch);
    EXPECT_EQ(replacement.Begin(lab.c_str()), std::nullopt);
    const std::size_t removed = replacement.removedTemporaries().size();
    EXPECT_EQ(files.Write(replacement.fd(), text), static_cast<long>(text.size()));
    EXPECT_EQ(replacement.Commit(), std::nullopt);
    return removed;
  };

  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    // Stands for a running run: holds the file's lock until the test ends it.
    const int fd = ::open(left.c_str(), O_RDONLY);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
    ::raise(SIGSTOP);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(holder, &status, WUNTRACED), holder);
  ASSERT_TRUE(WIFSTOPPED(status)) << "the holder took the lock";
  EXPECT_EQ(replace("first\r\n"), 0u);
  EXPECT_TRUE(fs::exists(left.c_str()));
  ::kill(holder, SIGKILL);
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);

  EXPECT_EQ(replace("second\r\n"), 1u);
  EXPECT_EQ(ReadFile(lab), "second\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(directory.path()), fs::directory_iterator{}), 1);
}

// After Ctrl-C every call that may wait gives up, but putting back what was half-done does not.
TEST(PosixFileSystem, AfterABreakOnlyCleaningUpGoesOn) {
  TempDirectory directory;
  WriteFile(directory / "kept.enz", "kept\r\n");
  PosixFileSystem files([] { return true; });
  errno = 0;
  EXPECT_EQ(files.OpenForReading((directory / "kept.enz").c_str()), -1);
  EXPECT_TRUE(IsBreakError(errno));
  files.SetCleaningUp(true);
  const int fd = files.OpenForReading((directory / "kept.enz").c_str());
  EXPECT_GE(fd, 0);
  EXPECT_EQ(files.Close(fd), 0);
  EXPECT_EQ(files.Remove((directory / "kept.enz").c_str()), 0);
}

// A Ctrl-C that comes just after the program looked for one, before a call that waits: the call
// must not wait for what it waits for (a writer, bytes, a reader) before the break is seen.
std::atomic<bool> breakNoted{false};
std::atomic<bool> breakArmed{false};

// Looks for a break, and when armed, Ctrl-C comes at once after the look.
bool BreakJustAfterTheLook() {
  const bool noted = breakNoted;
  if (breakArmed.exchange(false)) ::raise(SIGINT);
  return noted;
}

TEST(PosixFileSystem, ABreakJustBeforeAWaitIsNotMissed) {
  TempDirectory directory;
  const fs::path fifo = directory / "fifo.enz";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct sigaction noting {};
  noting.sa_handler = [](int) { breakNoted = true; };
  struct sigaction previous {};
  ASSERT_EQ(::sigaction(SIGINT, &noting, &previous), 0);
  ::alarm(10);  // a wait that misses the break fails the test instead of hanging it
  PosixFileSystem files(BreakJustAfterTheLook);
  const auto expectBreak = [&](const char* what, auto call) {
    breakNoted = false;
    breakArmed = true;
    errno = 0;
    EXPECT_EQ(call(), -1) << what;
    EXPECT_TRUE(IsBreakError(errno)) << what << ": " << std::strerror(errno);
  };
  expectBreak("opening a FIFO without a writer",
              [&] { return files.OpenForReading(fifo.c_str()); });
  expectBreak("opening a FIFO without a reader",
              [&] { return files.OpenForWriting(fifo.c_str()); });
  // A writer that holds the FIFO open and writes nothing.
  const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  char byte;
  expectBreak("reading a silent FIFO", [&] { return files.Read(reader, &byte, 1); });
  ::close(reader);
  ::close(writer);
  ::alarm(0);
  ::sigaction(SIGINT, &previous, nullptr);
}

// What a signal handler does with the watched files, called here without a signal.
TEST(CleanUpWatchedFile, PutsTheOldBytesBackThenRemovesTheTemporaryFile) {
  TempDirectory directory;
  const fs::path temporary = directory / "enz.abcdef", lab = directory / "lab.enz",
                 kept = directory / "enz-kept.1";
  SignalTemporaryFileWatch watch;

  WriteFile(temporary, "half");
  watch.Watch(temporary.c_str());
  CleanUpWatchedFile();
  EXPECT_FALSE(fs::exists(temporary));

  // Half-way through writing "new" over "old contents\r\n": only the bytes the new ones
  // reach were kept, and the file has not been cut yet.
  WriteFile(temporary, "new");
  WriteFile(kept, "old contents\r\n");
  WriteFile(lab, "new contents\r\n");
  const int fd = ::open(lab.c_str(), O_WRONLY);
  watch.Watch(temporary.c_str());
  watch.WatchInPlace({fd, "old", 3, 14, kept.c_str()});
  CleanUpWatchedFile();
  ::close(fd);
  EXPECT_EQ(ReadFile(lab), "old contents\r\n");
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_FALSE(fs::exists(kept)) << "the file is whole again: its copy is not needed";

  WriteFile(temporary, "renamed into place");
  watch.Watch(temporary.c_str());
  watch.Forget();
  CleanUpWatchedFile();
  EXPECT_TRUE(fs::exists(temporary)) << "a forgotten file is left alone";
}

}  // namespace
}  // namespace enzsplit
