// The edges of enzcat's inputs, the same for every command: catalogues that can be read only
// once, the bounds on lists, diffs and lines, binary data, running out of memory, and repeated
// names.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "enzcat/commands/check_command.h"
#include "enzcat/commands/diff_command.h"
#include "enzcat/commands/import_command.h"
#include "enzcat/enzcat_command.h"
#include "enzcat/sources/catalogue_sources.h"
#include "enzcat/sources/name_list.h"
#include "tests/support/catalogue_builder.h"
#include "tests/support/command_fixture.h"
#include "tests/support/compressed_text.h"
#include "tests/support/withrefm_text.h"
#include "text/text_input.h"

namespace enzsplit::enzcat {
namespace {

using testing::EnzymeLine;

using InputBounds = CommandTest;

// Two lines of a lab's catalogue: one that agrees with the sample, one whose note after the
// site makes the site enzsplit reads differ.
const std::string kLab =
    EnzymeLine("EcoRI", "G/AATTC") + "\r\n" + EnzymeLine("BamHI", "G/GATCC  old stock") + "\r\n";

TEST_F(InputBounds, ACatalogueFromAPipeIsComparedAsTheSameFileWouldBe) {
  files_.SetFile("lab.enz", kLab);
  const std::string against = "test.withrefm";
  EXPECT_EQ(RunCheck(Io(), {"lab.enz"}, &against), 1);
  const std::string fromFile = Out();
  EXPECT_NE(fromFile.find("lab.enz:2:25: the site differs from REBASE: REBASE has G^GATCC, here "
                          "G/GATCC; this line has \"G/GATCC  old stock\""),
            std::string::npos)
      << fromFile;
  EXPECT_NE(fromFile.find("against REBASE: 1 agrees, 1 differs, 0 not in REBASE"),
            std::string::npos)
      << fromFile;

  // Read only once: a pipe, a compressed one (its text is held), and a catalogue typed at the
  // terminal.
  files_.AddFifo("pipe", kLab);
  files_.AddFifo("zipped", testing::GzipText(kLab));
  files_.AddDevice("tty", MemoryFileSystem::Device::Terminal, kLab);
  for (const std::string once : {"pipe", "zipped", "tty"}) {
    EXPECT_EQ(RunCheck(Io(), {once}, &against), 1) << once;
    std::string fromOnce = Out();
    for (std::size_t at; (at = fromOnce.find(once + ":")) != std::string::npos;)
      fromOnce.replace(at, once.size(), "lab.enz");
    EXPECT_EQ(fromOnce, fromFile) << once;
  }
}

TEST_F(InputBounds, APipeTooLargeToHoldIsRefusedBeforeAnythingIsReported) {
  // Whole copies of kLab are added until the size passes the bound, so the text ends at most one
  // copy beyond it and each line in it is a complete, readable one.
  std::string large;
  while (large.size() <= kHeldCatalogueBytes) large += kLab;
  files_.AddFifo("pipe", large);
  files_.SetFile("lab.enz", kLab);
  const std::string against = "test.withrefm";
  // The good catalogue goes first on purpose. Its BamHI finding would be on standard output if
  // catalogues were reported one by one, so the empty Out() below shows that the pipe was refused
  // before lab.enz was reported.
  EXPECT_EQ(RunCheck(Io(), {"lab.enz", "pipe"}, &against), 2);
  EXPECT_EQ(Out(), "");
  EXPECT_NE(Err().find("enzcat: pipe: a catalogue that can be read only once (a pipe) is held in "
                       "memory for --against, up to 4194304 bytes"),
            std::string::npos)
      << Err();
}

// Each command on an input that is no text: stopped at its first line, status 2.
// The input is made when its test runs: every run of the test program registers every case, and
// copies of a megabyte apiece in each would cost more than the test (most under the sanitizers).
struct BinaryCase {
  const char* name;
  std::string (*contents)();
  std::function<int(const CommandIo&)> run;
  const char* message;
};

class BinaryInput : public CommandTest, public ::testing::WithParamInterface<BinaryCase> {};

TEST_P(BinaryInput, IsRefusedAtItsFirstLine) {
  files_.SetFile("input", GetParam().contents());
  files_.SetFile("lab.enz", kLab);
  EXPECT_EQ(GetParam().run(Io()), 2);
  EXPECT_NE(Err().find(GetParam().message), std::string::npos) << Err();
  EXPECT_EQ(files_.Paths().size(), 5u) << "no temporary file is left";
}

// Output is fixed to lab.enz, which the tests using this create beforehand, so an import that
// fails can be seen to leave an existing file alone. Without `names` the import has no list, and
// options not set here keep their defaults.
ImportOptions ImportOf(std::string withrefm, std::optional<std::string> names = {}) {
  ImportOptions options;
  options.withrefm = std::move(withrefm);
  options.namesFile = std::move(names);
  options.output = "lab.enz";
  return options;
}

std::string Nuls() {
  return std::string(1 << 20, '\0');
}
// Not letters, which would make it a file of plain bases, refused as such by every command but map.
std::string EndlessLine() {
  return std::string(kLongestTextLine + 1, '=');
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BinaryInput,
    ::testing::Values(
        BinaryCase{"CheckedCatalogueOfNuls", Nuls,
                   [](const CommandIo& io) { return RunCheck(io, {"input"}); },
                   "enzcat: input:1: binary data (a NUL byte): not a text file"},
        BinaryCase{"TableOfAnEndlessLine", EndlessLine,
                   [](const CommandIo& io) { return RunTable(io, "input"); },
                   "enzcat: input:1: a line longer than 65536 bytes: not a text file"},
        BinaryCase{"DiffedCatalogueOfNuls", Nuls,
                   [](const CommandIo& io) { return RunDiff(io, "lab.enz", "input"); },
                   "enzcat: input:1: binary data (a NUL byte)"},
        BinaryCase{
            "NamesListOfNuls", Nuls,
            [](const CommandIo& io) { return RunImport(io, ImportOf("test.withrefm", "input")); },
            "enzcat: input:1: binary data (a NUL byte): not a text file; nothing written"},
        BinaryCase{"WithrefmOfAnEndlessLine", EndlessLine,
                   [](const CommandIo& io) { return RunImport(io, ImportOf("input")); },
                   "input:1: not a withrefm file as expected: a line longer than 65536 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputBounds, ANamesListPastItsBoundIsRefusedAndNothingWritten) {
  std::string list;
  // Counting from 0 up to and including the bound gives 10,001 names, one too many; a list of
  // exactly 10,000 would be within it.
  for (std::size_t k = 0; k <= kMaxListedNames; ++k) list += testing::Numbered("Name", k) + "\n";
  files_.SetFile("list.txt", list);
  files_.SetFile("lab.enz", "old\r\n");
  EXPECT_EQ(RunImport(Io(), ImportOf("test.withrefm", "list.txt")), kImportFailed);
  EXPECT_EQ(Err(),
            "enzcat: list.txt: more than 10000 names; a list holds at most 10000: nothing "
            "written\n");
  // The old contents must stand: a list refused halfway may not leave the output emptied or partly
  // written.
  EXPECT_EQ(*files_.File("lab.enz"), "old\r\n");
  EXPECT_EQ(files_.Paths().size(), 5u) << "no temporary file is left";
}

TEST_F(InputBounds, ACatalogueOfMoreEntriesThanDiffComparesIsRefused) {
  std::string many;
  // As with the names list, `<=` makes 10,001 entries, the smallest number that is refused.
  for (long k = 0; k <= kMaxDiffEntries; ++k)
    many += EnzymeLine(testing::Numbered("E", k), "GATC") + "\r\n";
  files_.SetFile("many.enz", many);
  files_.SetFile("lab.enz", kLab);
  // Status 2 sets the refusal apart from 1, which diff returns when catalogues differ. The small
  // catalogue comes first, so the message has to name the second one, and nothing of the
  // comparison may be printed.
  EXPECT_EQ(RunDiff(Io(), "lab.enz", "many.enz"), 2);
  EXPECT_EQ(Out(), "");
  EXPECT_EQ(Err(),
            "enzcat: many.enz: more than 10000 entries; diff compares catalogues of at "
            "most 10000\n");
}

// The check looks for a repeated name among exactly its first 10,000 entries: the repeat at
// the 10,000th is told, and a file of 10,000 entries is not said to pass the bound.
TEST_F(InputBounds, CheckFindsARepeatAtTheLastEntryItTracks) {
  std::string catalogue = EnzymeLine("Repeated", "GATC") + "\r\n";
  for (long k = 2; k < 10000; ++k)
    catalogue += EnzymeLine(testing::Numbered("E", k), "GATC") + "\r\n";
  catalogue += EnzymeLine("Repeated", "GATC") + "\r\n";
  files_.SetFile("many.enz", catalogue);
  EXPECT_EQ(RunCheck(Io(), {"many.enz"}), 1);
  EXPECT_NE(Out().find("many.enz:10000:1: the name Repeated appears again (first on line 1)"),
            std::string::npos);
  EXPECT_EQ(Out().find("not checked for repeats"), std::string::npos)
      << Out().substr(Out().size() - 300);
}

// A file system that runs out of memory while the withrefm file is being read.
class MemoryRunsOut : public MemoryFileSystem {
 public:
  // Counts calls over all descriptors. The first read is served, the second throws before the
  // buffer is touched, and later ones work again, so whatever cleaning up follows the exception is
  // not hindered.
  long Read(int fd, char* buffer, std::size_t size) override {
    if (++reads_ == 2) throw std::bad_alloc();
    return MemoryFileSystem::Read(fd, buffer, size);
  }

 private:
  // Never reset, so each test needs a file system of its own.
  int reads_ = 0;
};

// Builds its CommandIo by hand, because the failing file system has to take the place of the
// fixture's. The run goes through RunEnzcat, as the exception must end there as a status and one
// message and not escape to the caller.
TEST(RunEnzcat, RunningOutOfMemoryIsAnErrorThatLeavesNoTemporaryFile) {
  MemoryRunsOut files;
  files.SetFile("test.withrefm", testing::ReadFile(ENZSPLIT_FIXTURES "/rebase/test.withrefm"));
  files.SetFile("lab.enz", "old\r\n");
  // Small reads keep the first one from taking the whole file, so memory runs out with records
  // still to come.
  files.SetReadLimit(64);
  files.AddFifo("stdout");
  files.AddFifo("stderr");
  NoTemporaryFileWatch watch;
  const CommandIo io{files, watch, files.OpenForWriting("stdout"), files.OpenForWriting("stderr")};
  EXPECT_EQ(RunEnzcat(io, {"import", "-o", "lab.enz", "test.withrefm"}), 2);
  EXPECT_EQ(*files.File("stderr"), "enzcat: out of memory\n");
  EXPECT_EQ(*files.File("lab.enz"), "old\r\n");
  // The full list is compared, in alphabetical order, so a leftover temporary file fails the test
  // under whatever name it has.
  EXPECT_EQ(files.Paths(),
            (std::vector<std::string>{"lab.enz", "stderr", "stdout", "test.withrefm"}));
}

// The input is a pipe because reading takes its contents away: text still in it at the end shows
// that the empty name was refused before the input was touched.
TEST_F(InputBounds, AnEmptyOutIsAUsageErrorBeforeAnythingIsRead) {
  files_.AddFifo("download", testing::ReadFile(ENZSPLIT_FIXTURES "/rebase/test.withrefm"));
  EXPECT_EQ(RunEnzcat(Io(), {"import", "-o", "", "download"}), 2);
  EXPECT_EQ(Err(), "enzcat import: -o needs a file name\nTry 'enzcat import --help'.\n");
  EXPECT_FALSE(files_.File("download")->empty()) << "the input was not read";
}

// A name met twice is told wherever it is met, with which entry or record counts.
struct RepeatCase {
  const char* name;
  // Gets the file system as well as the streams, since each case writes its own input files before
  // it runs its command.
  std::function<int(MemoryFileSystem&, const CommandIo&)> run;
  int status;
  std::string told;  // on standard output for diff, standard error for import
};

class RepeatedName : public CommandTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatedName, IsTold) {
  const CommandIo io = Io();
  EXPECT_EQ(GetParam().run(files_, io), GetParam().status);
  // Both streams are joined, so a case need not say where its message goes; the check holds for
  // diff and import alike.
  EXPECT_NE((Out() + Err()).find(GetParam().told), std::string::npos) << Out() << Err();
}

const std::string kTwoEcoRI = "h\n" + WithrefmRecord("EcoRI", "G^AATTC", "B") + "\n" +
                              WithrefmRecord("EcoRI", "GAATTC", "N") + "\n" +
                              WithrefmRecord("PstI", "CTGCA^G", "N") + "\n";

// Ten "appears again" lines of many.withrefm (records of 9 lines from line 2), then the count.
std::string TenRepeatsAndTheCount() {
  std::string told;
  for (int k = 1; k <= 10; ++k) {
    told += "many.withrefm:" + std::to_string(2 + 9 * k) +
            ": EcoRI skipped: the name appears again (the record on line 2 is kept)\n";
  }
  return told +
         "many.withrefm: 989 more records skipped, as their names appear again (the first "
         "10 are told above)\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatedName,
    ::testing::Values(
        RepeatCase{
            "DiffComparesEveryEntryOfAName",
            [](MemoryFileSystem& files, const CommandIo& io) {
              files.SetFile("old.enz", EnzymeLine("EcoRI", "G/AATTC") + "\r\n");
              files.SetFile("new.enz", EnzymeLine("EcoRI", "G/AATTC") + "\r\n" +
                                           EnzymeLine("EcoRI", "AAAA") + "\r\n");
              return RunDiff(io, "old.enz", "new.enz");
            },
            1,
            "! EcoRI appears 2 times in new.enz (lines 1 and 2): its entries are compared in\n"
            "    order\n"
            "+ EcoRI #2                AAAA                 only in new.enz:2; enters "
            "ALL.ENZ\n"},
        RepeatCase{"ImportKeepsTheFirstRecordEvenWhenItIsNotSelected",
                   [](MemoryFileSystem& files, const CommandIo& io) {
                     files.SetFile("two.withrefm", kTwoEcoRI);
                     ImportOptions options;
                     options.withrefm = "two.withrefm";
                     // Supplier N rules out the first EcoRI but not the second. The second is
                     // still skipped, so repeats are settled on names before the selection by
                     // supplier.
                     options.suppliers = "N";
                     return RunImport(io, options);
                   },
                   kImportWritten,
                   "two.withrefm:11: EcoRI skipped: the name appears again (the record on line "
                   "2 is kept)\n"},
        // A file of one record repeated: the first ten repeats told, the rest counted.
        RepeatCase{"ManyRepeatsAreCountedAfterTheFirstTen",
                   [](MemoryFileSystem& files, const CommandIo& io) {
                     std::string text = "h\n";
                     for (int k = 0; k < 1000; ++k) {
                       text += WithrefmRecord("EcoRI", "G^AATTC", "N") + "\n";
                     }
                     files.SetFile("many.withrefm", text);
                     ImportOptions options;
                     options.withrefm = "many.withrefm";
                     return RunImport(io, options);
                   },
                   kImportWritten, TenRepeatsAndTheCount()},
        RepeatCase{"AListedNameListedAgainIsToldLikeAnAlias",
                   [](MemoryFileSystem& files, const CommandIo& io) {
                     files.SetFile("list.txt", "EcoRI\nPstI\nEcoRI\n");
                     ImportOptions options;
                     options.withrefm = "test.withrefm";
                     options.namesFile = "list.txt";
                     return RunImport(io, options);
                   },
                   kImportWrittenWithGaps,
                   "list.txt:3: EcoRI is listed again (first on line 1): written once\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enzsplit::enzcat
