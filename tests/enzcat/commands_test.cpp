// enzcat's commands as functions on the memory file system: what they write, where, and their
// status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "enzcat/commands/check_command.h"
#include "enzcat/commands/diff_command.h"
#include "enzcat/commands/import_command.h"
#include "files/file_replacement.h"
#include "tests/support/catalogue_builder.h"
#include "tests/support/command_fixture.h"
#include "tests/support/kept_copy.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/temp_directory.h"

namespace enzsplit::enzcat {
namespace {

using testing::EnzymeLine;

using Commands = CommandTest;

TEST_F(Commands, DiffTellsAnEnzymeThatEntersAndLeavesSubfilesAtOnce) {
  files_.SetFile("old.enz", EnzymeLine("Xyz1", "GATC") + "\r\n");
  files_.SetFile("new.enz", EnzymeLine("Xyz1", "GATCAA") + "\r\n");
  EXPECT_EQ(RunDiff(Io(), "old.enz", "new.enz"), 1);
  EXPECT_NE(Out().find("~ Xyz1                    GATC   -> GATCAA   site changed, lines 1 and 1;\n"
                       "    enters 6BASE.ENZ 5BASE.ENZ; leaves ALLSYMM.ENZ\n"),
            std::string::npos)
      << Out();
}

// A name written otherwise in the new catalogue (a Roman digit, a variant suffix, case) is a
// rename, found as import finds a listed name, whichever catalogue holds the looser spelling.
// Each line fits 80 columns: the subfiles go on a line of their own where they do not fit.
TEST_F(Commands, DiffShowsARenameAsOneEntry) {
  files_.SetFile("old.enz",
                 EnzymeLine("Acc1", "GT/VWAC") + "\r\n" + EnzymeLine("BamHI", "G/GATCC") + "\r\n");
  files_.SetFile("new.enz", EnzymeLine("AccI", "GT/VWAC") + "\r\n" +
                                EnzymeLine("BamHI-HF", "GGATCC") + "\r\n");
  EXPECT_EQ(RunDiff(Io(), "old.enz", "new.enz"), 1);
  EXPECT_EQ(Out(),
            "~ Acc1 -> AccI            GT/VWAC -> GT/VWAC   renamed, lines 1 and 1;\n"
            "    the same subfiles\n"
            "~ BamHI -> BamHI-HF       G/GATCC -> GGATCC\n"
            "    renamed, cut changed, lines 2 and 2; the same subfiles\n"
            "old.enz -> new.enz: 0 only in the old, 0 only in the new, 2 renamed, 0 changed,\n"
            "  0 the same\n");
}

// One supplier a line, so that REBASE's thirty fit an 80-column terminal.
TEST_F(Commands, ASupplierLetterTheFileLacksIsNamedWithTheLettersItHas) {
  ImportOptions options;
  options.withrefm = "test.withrefm";
  options.suppliers.push_back('Z');
  EXPECT_EQ(RunImport(Io(), options), kImportNothingToWrite);
  EXPECT_NE(Err().find("enzcat: test.withrefm lists no supplier Z; its suppliers are:\n"
                       "  B  Example Supplies One\n"
                       "  N  Example Supplies Two\n"
                       "  R  Example Supplies Three\n"
                       "enzcat: no enzyme selected: nothing written\n"),
            std::string::npos)
      << Err();
}

TEST_F(Commands, CheckWritesFindingsToStandardOutputAndTheUnreadableToStandardError) {
  files_.SetFile("lab.enz", EnzymeLine("EcoR1", "G/AATTC") + "\r\n" + EnzymeLine("V", "GKVC"));
  EXPECT_EQ(RunCheck(Io(), {"lab.enz", "absent.enz"}), 2);
  EXPECT_NE(Out().find("lab.enz:2:26: "), std::string::npos) << Out();
  EXPECT_EQ(Err(), "enzcat: absent.enz: No such file or directory\n");
}

// A REBASE file given to check is one message, which command reads it, not a finding a line.
TEST_F(Commands, CheckRefusesAFileInEitherOfRebasesLayouts) {
  files_.SetFile("embossre.enz", testing::ReadFile(ENZSPLIT_FIXTURES "/emboss/embossre.enz"));
  for (const auto& [file, layout] : {std::pair{"test.withrefm", "REBASE's withrefm file"},
                                     std::pair{"embossre.enz", "EMBOSS's pattern file"}}) {
    EXPECT_EQ(RunCheck(Io(), {file}), 2) << file;
    EXPECT_EQ(Out(), "") << file;
    EXPECT_EQ(Err(), std::string("enzcat: ") + file + " is " + layout +
                         ", not a catalogue: enzcat import reads it (and check --against)\n");
  }
}

TEST_F(Commands, ImportReplacesOutKeepingItsOwnerAndSetGroupMode) {
  files_.SetFile("list.txt", "EcoRI\n");
  files_.SetFile("lab.enz", "old\r\n", 02670, 1234, 5678);
  ImportOptions options;
  options.withrefm = "test.withrefm";
  options.namesFile = "list.txt";
  options.output = "lab.enz";
  EXPECT_EQ(RunImport(Io(), options), kImportWritten) << Err();
  EXPECT_EQ(*files_.File("lab.enz"), EnzymeLine("EcoRI", "G/AATTC") + "\r\n");
  const FileStatus status = *files_.StatusAt("lab.enz");
  EXPECT_EQ(status.mode, 02670u);
  EXPECT_EQ(status.owner, 1234u);
  EXPECT_EQ(status.group, 5678u);
}

TEST_F(Commands, ImportOnAFullDiskSaysSoAndLeavesOutAsItWas) {
  files_.SetFile("list.txt", "EcoRI\nPstI\n");
  files_.SetFile("lab.enz", "old\r\n");
  const CommandIo io = Io();
  files_.SetCapacity(files_.StatusAt("test.withrefm")->size + 30);
  ImportOptions options;
  options.withrefm = "test.withrefm";
  options.namesFile = "list.txt";
  options.output = "lab.enz";
  EXPECT_EQ(RunImport(io, options), kImportFailed);
  EXPECT_EQ(*files_.File("lab.enz"), "old\r\n");
  EXPECT_NE(Err().find("enzcat: lab.enz: "), std::string::npos) << Err();
  EXPECT_EQ(files_.Paths(),
            (std::vector<std::string>{"lab.enz", "list.txt", "stderr", "stdout", "test.withrefm"}));
}

// OUT may be written but its directory takes no new file: written in place, as enzsplit writes
// a subfile there, saying beforehand that no copy of the old text can be kept.
TEST_F(Commands, ImportWritesInPlaceWhereTheDirectoryTakesNoNewFile) {
  files_.SetFile("list.txt", "EcoRI\n");
  files_.AddDirectory("locked", false);
  files_.SetFile("locked/lab.enz", "an old catalogue, longer than the new one\r\n");
  ImportOptions options;
  options.withrefm = "test.withrefm";
  options.namesFile = "list.txt";
  options.output = "locked/lab.enz";
  EXPECT_EQ(RunImport(Io(), options), kImportWritten) << Err();
  EXPECT_EQ(*files_.File("locked/lab.enz"), EnzymeLine("EcoRI", "G/AATTC") + "\r\n");
  EXPECT_TRUE(Err().starts_with(
      "enzcat: locked/lab.enz: its directory takes no new file: written in place, with no "
      "copy of its old text beside it (only kill -9 while it is written can leave it torn)\n"))
      << Err();
  const std::vector<std::string> paths = files_.Paths();
  EXPECT_EQ(std::count_if(paths.begin(), paths.end(),
                          [](const std::string& path) { return path.starts_with("locked/"); }),
            1);
}

// A copy of OUT's old text that a killed run left is told, and OUT written all the same.
TEST_F(Commands, ImportTellsACopyAKilledRunLeftAndWritesOut) {
  files_.SetFile("list.txt", "EcoRI\n");
  files_.SetFile("lab.enz", "old\r\n");
  files_.AddHardLink("lab.enz", "twin.enz");
  const std::string inode = std::to_string(files_.StatusAt("lab.enz")->inode);
  files_.SetFile("enz-kept." + inode, testing::KeptCopyMarkLine("lab.enz", inode) + "old\r\n");
  ImportOptions options;
  options.withrefm = "test.withrefm";
  options.namesFile = "list.txt";
  options.output = "twin.enz";
  EXPECT_EQ(RunImport(Io(), options), kImportWritten) << Err();
  EXPECT_EQ(*files_.File("lab.enz"), EnzymeLine("EcoRI", "G/AATTC") + "\r\n");
  EXPECT_NE(Err().find("enzcat: twin.enz: an earlier run was stopped while writing it in place; "
                       "the old text it had is in ./enz-kept." +
                       inode + ", after that file's first line (tail -n +2 ./enz-kept." + inode +
                       " puts it back); this run keeps a copy of its own\n"),
            std::string::npos)
      << Err();
}

TEST_F(Commands, ImportToALinkIntoAMissingDirectoryNamesThatDirectory) {
  files_.AddLink("dang", "nodir/x");
  ImportOptions options;
  options.withrefm = "test.withrefm";
  options.output = "dang";
  EXPECT_EQ(RunImport(Io(), options), kImportFailed);
  EXPECT_EQ(Err(), "enzcat: cannot make a temporary file in nodir: No such file or directory\n");
}

// OUT that is not a plain path: a descriptor the program has is written into as it is; a file
// the command reads, a disk, and a file a killed run left a copy of are refused, untouched.
struct OutCase {
  const char* name;
  const char* output;
  int status;
  const char* err;        // standard error, whole; null: not looked at
  const char* writtenTo;  // where the catalogue goes ("" where nothing is written)
};

class OutThatIsNoPlainFile : public CommandTest, public ::testing::WithParamInterface<OutCase> {};

TEST_P(OutThatIsNoPlainFile, IsWrittenIntoOrRefusedWithItsReason) {
  const OutCase& c = GetParam();
  const std::string fixtures = ENZSPLIT_FIXTURES "/emboss/";
  for (const char* name : {"embossre.enz", "embossre.ref", "embossre.sup"}) {
    files_.SetFile(name, testing::ReadFile(fixtures + name));
  }
  files_.SetFile("log", "earlier\n");
  files_.SetFile("lab.enz", "old\r\n");
  files_.AddHardLink("lab.enz", "twin.enz");
  files_.AddDevice("sda", MemoryFileSystem::Device::Disk);
  const std::vector<std::string> before = files_.Paths();
  ImportOptions options;
  options.withrefm = "embossre.enz";
  options.suppliers = "N";
  // "PID" stands for the process's own number.
  std::string output = c.output;
  if (const auto at = output.find("PID"); at != std::string::npos) {
    output.replace(at, 3, std::to_string(::getpid()));
  }
  options.output = output;
  const CommandIo io = Io();
  EXPECT_EQ(RunImport(io, options), c.status) << Err();
  if (c.err != nullptr) {
    EXPECT_EQ(Err(), c.err);
  }
  if (*c.writtenTo != '\0') {
    EXPECT_NE(files_.File(c.writtenTo)->find("EcoRI"), std::string::npos);
  } else {
    EXPECT_EQ(Out(), "");
  }
  EXPECT_EQ(*files_.File("embossre.ref"), testing::ReadFile(fixtures + "embossre.ref"));
  EXPECT_EQ(*files_.File("lab.enz"), "old\r\n");
  EXPECT_EQ(files_.Paths().size(), before.size() + 2) << "only the two standard pipes added";
}

INSTANTIATE_TEST_SUITE_P(
    Outs, OutThatIsNoPlainFile,
    ::testing::Values(
        OutCase{"DashIsStandardOutput", "-", kImportWritten, nullptr, "stdout"},
        OutCase{"DevStdoutIsStandardOutput", "/dev/stdout", kImportWritten, nullptr, "stdout"},
        OutCase{"DevFdOneIsStandardOutput", "/proc/self/fd/1", kImportWritten, nullptr, "stdout"},
        OutCase{"ThreadSelfFdOneIsStandardOutput", "/proc/thread-self/fd/1", kImportWritten,
                nullptr, "stdout"},
        OutCase{"OwnProcessFdOneIsStandardOutput", "/proc/PID/fd/1", kImportWritten, nullptr,
                "stdout"},
        OutCase{"TheReferenceFileReadBeside", "embossre.ref", kImportFailed,
                "enzcat: embossre.ref is embossre.ref itself: refusing to write over an input; "
                "nothing written\n",
                ""},
        OutCase{"TheSupplierFileReadBeside", "embossre.sup", kImportFailed,
                "enzcat: embossre.sup is embossre.sup itself: refusing to write over an input; "
                "nothing written\n",
                ""},
        OutCase{"ABlockDevice", "sda", kImportFailed,
                "enzcat: sda is a block device: a catalogue is not written over a disk; nothing "
                "written\n",
                ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enzsplit::enzcat
