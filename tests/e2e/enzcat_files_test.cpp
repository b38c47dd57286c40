// enzcat and the user's files: wrong input, every kind of OUT, signals and a full standard
// output never cost a catalogue.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "tests/e2e/e2e_paths.h"
#include "tests/support/process_runner.h"
#include "tests/support/temp_directory.h"

namespace enzsplit::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kTestWithrefm = kFixtures / "rebase" / "test.withrefm";
constexpr std::string_view kKept = "kept\r\n";

class EnzcatFiles : public ::testing::Test {
 protected:
  // Runs `script` in the test directory with "$0" standing for enzcat; standard error goes to
  // the file stderr.txt.
  ProcessResult Shell(const std::string& script) {
    return RunProcess({"/bin/sh", "-c", "exec 2>stderr.txt; " + script, kEnzcatBinary},
                      directory_.path());
  }
  std::string Errors() { return ReadFile(directory_ / "stderr.txt"); }
  // No temporary file of enzcat's is left in the directory.
  void ExpectNoTemporaryFile() {
    for (const auto& entry : fs::directory_iterator(directory_.path())) {
      const std::string name = entry.path().filename().string();
      EXPECT_FALSE(name.starts_with("enz.")) << "left behind: " << name;
    }
  }
  mode_t ModeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode;
  }

  TempDirectory directory_;
};

struct WrongInput {
  const char* name;
  std::string withrefm;
  const char* message;
};

class EnzcatWrongInput : public EnzcatFiles, public ::testing::WithParamInterface<WrongInput> {};

TEST_P(EnzcatWrongInput, IsAnErrorThatLeavesOutAsItWas) {
  WriteFile(directory_ / "in.withrefm", GetParam().withrefm);
  WriteFile(directory_ / "list.txt", "EcoRI\n");
  for (const char* names : {"", "--names list.txt "}) {
    WriteFile(directory_ / "keep.enz", kKept);
    const ProcessResult result =
        Shell(std::string("exec \"$0\" import ") + names + "-o keep.enz in.withrefm");
    EXPECT_EQ(result.exitStatus, 2) << names;
    EXPECT_NE(Errors().find(GetParam().message), std::string::npos) << Errors();
    // The file first: in the reader's FILE:LINE form, or after "enzcat: " as every command
    // refuses an input of the wrong kind.
    EXPECT_TRUE(Errors().starts_with("in.withrefm") || Errors().starts_with("enzcat: in.withrefm"))
        << Errors();
    EXPECT_EQ(ReadFile(directory_ / "keep.enz"), kKept);
    ExpectNoTemporaryFile();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnzcatWrongInput,
    ::testing::Values(
        WrongInput{"EmptyFile", "",
                   ": not a withrefm file as expected: no REBASE records found: "
                   "is this the withrefm file (format #31) or EMBOSS's pattern file "
                   "(embossre.enz, emboss_e.NNN)?; nothing written"},
        WrongInput{"HtmlErrorPage",
                   "<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head>\n"
                   "<body><h1>Not Found</h1></body></html>\n",
                   "no REBASE records found"},
        WrongInput{"Catalogue",
                   "EcoRI                   G/AATTC\r\nPstI                    CTGCA/G\r\n",
                   "in.withrefm is a catalogue, not REBASE's withrefm file or EMBOSS's pattern "
                   "file; nothing written"},
        WrongInput{
            "CutShortDownload",
            "REBASE version 612\n\n<1>AatII\n<2>\n<3>GACGT^C\n<4>\n<5>x\n<6>y\n<7>N\n<8>r\n\n"
            "<1>BamHI\n<3>G^GAT",
            ":13: not a withrefm file as expected: the last line has no line end: the file is cut "
            "short"},
        WrongInput{"BinaryFile",
                   std::string("\x7f"
                               "ELF\x02\x01\x01\0\0\0\0",
                               12),
                   "in.withrefm:1: binary data (a NUL byte): not a text file; nothing written"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnzcatFiles, RandomBytesAreMalformedAtOnce) {
  WriteFile(directory_ / "keep.enz", kKept);
  const ProcessResult result = Shell("exec \"$0\" import -o keep.enz /dev/urandom");
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_FALSE(result.timedOut);
  EXPECT_NE(Errors().find("binary data"), std::string::npos) << Errors();
  EXPECT_EQ(ReadFile(directory_ / "keep.enz"), kKept);
}

// An endless input is judged at its first bytes, whichever command reads it.
TEST_F(EnzcatFiles, DevZeroIsBinaryDataForEveryCommand) {
  WriteFile(directory_ / "keep.enz", kKept);
  for (const std::string& command : std::vector<std::string>{
           "check /dev/zero", "check --table /dev/zero", "diff keep.enz /dev/zero",
           "import -o keep.enz /dev/zero",
           "import --names /dev/zero -o keep.enz '" + kTestWithrefm.string() + "'"}) {
    const ProcessResult result = Shell("exec \"$0\" " + command);
    EXPECT_EQ(result.exitStatus, 2) << command;
    EXPECT_FALSE(result.timedOut) << command;
    EXPECT_NE(Errors().find("/dev/zero:1: "), std::string::npos) << command << ": " << Errors();
    EXPECT_NE(Errors().find("binary data (a NUL byte)"), std::string::npos)
        << command << ": " << Errors();
  }
  EXPECT_EQ(ReadFile(directory_ / "keep.enz"), kKept);
  ExpectNoTemporaryFile();
}

// A catalogue on standard input is read once and held, so the comparison and the check both
// see it: from a pipe, and from a file whose offset the shell shares.
TEST_F(EnzcatFiles, CheckAgainstReadsACatalogueOnStandardInputWhole) {
  WriteFile(directory_ / "lab.enz",
            "EcoRI                   G/AATTC\r\nNcoI                    "
            "C/CATGG\r\n");
  for (const char* feed : {"cat lab.enz | \"$0\"", "\"$0\" <lab.enz"}) {
    const ProcessResult result =
        Shell(std::string(feed) + " check --against '" + kTestWithrefm.string() + "' -");
    EXPECT_EQ(result.exitStatus, 0) << feed << ": " << result.out << Errors();
    EXPECT_NE(result.out.find("-: 2 entries, 2 palindromic, 2 in 6BASE.ENZ, 2 in "
                              "5BASE.ENZ, 0 findings;\n  against REBASE: 2 agree, 0 differ"),
              std::string::npos)
        << feed << ": " << result.out;
  }
}

// Standard input is read from descriptor 0 itself: a socket there cannot be opened again by
// name (/dev/stdin gives ENXIO), and is read all the same.
TEST_F(EnzcatFiles, ReadsASocketOnStandardInput) {
  WriteFile(directory_ / "list.txt", "EcoRI\n");
  RunningProcess import({kEnzcatBinary, "import", "--names", "list.txt", "-"}, directory_.path(),
                        {}, InputKind::Socket);
  import.Write(ReadFile(kTestWithrefm));
  import.CloseInput();
  const ProcessResult result = import.Finish();
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, "EcoRI                   G/AATTC\r\n");
}

// "-" is standard input: a compressed download goes straight into the import.
TEST_F(EnzcatFiles, ImportReadsStandardInputForAHyphen) {
  WriteFile(directory_ / "list.txt", "EcoRI\nPstI\n");
  const ProcessResult result = Shell("gzip -c '" + kTestWithrefm.string() +
                                     "' | gzip -dc | \"$0\" import --names list.txt -o lab.enz -");
  EXPECT_EQ(result.exitStatus, 0) << Errors();
  EXPECT_EQ(ReadFile(directory_ / "lab.enz"),
            "EcoRI                   G/AATTC\r\nPstI                    CTGCA/G\r\n");
}

// REBASE's releases as published, gzip-compressed: read as the text they hold, by import and
// check --against; one cut short is refused, never taken for a shorter release.
TEST_F(EnzcatFiles, ReadsGzipCompressedRebaseFiles) {
  WriteFile(directory_ / "list.txt", "EcoRI\nPstI\n");
  WriteFile(directory_ / "lab.enz", "EcoRI                   G/AATTC\r\n");
  ProcessResult result = Shell("gzip -c '" + kTestWithrefm.string() +
                               "' >w.gz && \"$0\" import --names list.txt -o lab.enz w.gz && "
                               "\"$0\" check --against w.gz lab.enz");
  EXPECT_EQ(result.exitStatus, 0) << Errors();
  EXPECT_EQ(ReadFile(directory_ / "lab.enz"),
            "EcoRI                   G/AATTC\r\nPstI                    CTGCA/G\r\n");
  EXPECT_NE(result.out.find("against REBASE: 2 agree"), std::string::npos) << result.out;
  result = Shell("head -c 700 w.gz >cut.gz; exec \"$0\" import -o lab.enz cut.gz");
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(Errors(), "enzcat: cut.gz: the gzip file is cut short; nothing written\n");
  EXPECT_EQ(ReadFile(directory_ / "lab.enz"),
            "EcoRI                   G/AATTC\r\nPstI                    CTGCA/G\r\n");
  // A pipe that gives the first byte alone (the rest is written once import has read it), and a
  // gzip file padded with zeros as `gzip -t` accepts it, are read as the file.
  const std::string gzip = ReadFile(directory_ / "w.gz");
  RunningProcess late({kEnzcatBinary, "import", "--names", "list.txt", "-o", "late.enz", "-"},
                      directory_.path());
  late.Write(gzip.substr(0, 1));
  EXPECT_TRUE(WaitFor([&] { return late.InputDrained(); }, 5s)) << "the first byte is read";
  late.Write(gzip.substr(1));
  late.CloseInput();
  const ProcessResult lateResult = late.Finish();
  EXPECT_EQ(lateResult.exitStatus, 0) << lateResult.err;
  result = Shell(
      "{ cat w.gz; head -c 1000 /dev/zero; } >padded.gz && "
      "\"$0\" import --names list.txt -o padded.enz padded.gz");
  EXPECT_EQ(result.exitStatus, 0) << Errors();
  EXPECT_EQ(ReadFile(directory_ / "late.enz"), ReadFile(directory_ / "lab.enz"));
  EXPECT_EQ(ReadFile(directory_ / "padded.enz"), ReadFile(directory_ / "lab.enz"));
  // xz and zstd files as their tools write them are read as the gzip file is; one cut short is
  // refused in the same words.
  for (const std::string tool : {"xz", "zstd"}) {
    SCOPED_TRACE(tool);
    result = Shell(tool + " -c '" + kTestWithrefm.string() + "' >w.z && \"$0\" import --names " +
                   "list.txt -o z.enz w.z");
    EXPECT_EQ(result.exitStatus, 0) << Errors();
    EXPECT_EQ(ReadFile(directory_ / "z.enz"), ReadFile(directory_ / "lab.enz"));
    result = Shell("head -c 700 w.z >cut.z && exec \"$0\" import -o lab.enz cut.z");
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(Errors(), "enzcat: cut.z: the " + tool + " file is cut short; nothing written\n");
  }
}

// Standard output opened onto a file the command reads (`1<>`, `>>`) is refused before anything
// is read, so the command never writes over its own input.
TEST_F(EnzcatFiles, StandardOutputOntoAnInputIsRefused) {
  fs::copy_file(kTestWithrefm, directory_ / "w.withrefm");
  WriteFile(directory_ / "lab.enz", "EcoRI                   G/AATTC\r\n");
  const std::string withrefm = ReadFile(directory_ / "w.withrefm");
  struct Case {
    const char* command;
    const char* told;
  } cases[] = {
      {"check --against w.withrefm - <lab.enz 1<>w.withrefm",
       "enzcat: standard output is w.withrefm itself: refusing to write over an input\n"},
      {"check lab.enz >>lab.enz",
       "enzcat: standard output is lab.enz itself: refusing to write over an input\n"},
      {"check - <lab.enz >>lab.enz",
       "enzcat: standard output is standard input itself: refusing to write over an input\n"},
      {"suppliers w.withrefm >>w.withrefm",
       "enzcat: standard output is w.withrefm itself: refusing to write over an input\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const ProcessResult result = Shell(std::string("exec \"$0\" ") + c.command);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(Errors(), c.told);
    EXPECT_EQ(ReadFile(directory_ / "w.withrefm"), withrefm);
    EXPECT_EQ(ReadFile(directory_ / "lab.enz"), "EcoRI                   G/AATTC\r\n");
  }
  // A device may well be both: /dev/null read and written is no input written over.
  const ProcessResult null = Shell("exec \"$0\" check - </dev/null >/dev/null");
  EXPECT_EQ(null.exitStatus, 0) << Errors();
}

// A compression bomb (a small file that expands far past the memory the program may have) is
// refused in words when the record's buffer cannot grow: never a signal, never all of memory.
TEST_F(EnzcatFiles, MapRefusesACompressionBombWithinItsMemory) {
  if (kSanitizedBuild) GTEST_SKIP() << "the sanitizer runtime reserves address space of its own";
  WriteFile(directory_ / "lab.enz", "EcoRI                   G/AATTC\r\n");
  // 40 gzip members of 16 MiB of bases each, after the record's header: 640 MiB of bases from
  // a file of some 600 KB.
  const ProcessResult result = Shell(
      "printf '>bomb\\n' | gzip -c >bomb.fa.gz && head -c 16777216 /dev/zero | tr '\\0' A | "
      "gzip -c >member.gz && for k in $(seq 40); do cat member.gz; done >>bomb.fa.gz && "
      "prlimit --as=400000000 \"$0\" map lab.enz bomb.fa.gz");
  EXPECT_EQ(result.exitStatus, 2) << Errors();
  const std::string errors = Errors();
  EXPECT_TRUE(errors.starts_with("enzcat: bomb.fa.gz: bomb: out of memory after ")) << errors;
  EXPECT_TRUE(errors.ends_with(" bases: not read further\n")) << errors;
  EXPECT_EQ(result.out, "");
}

// A compressed file is decompressed in a thread of its own: a read of it that fails there
// (strace's fault injection, early, midway, late) is refused as before, the records before it
// mapped, then the file and the errno; none is taken for the end of the file.
TEST_F(EnzcatFiles, MapRefusesAFailedReadOfACompressedFileAfterTheRecordsBeforeIt) {
  WriteFile(directory_ / "lab.enz", "EcoRI                   G/AATTC\r\n");
  // 2,000 records of 3,000 bases: some 1.8 MB compressed, read 64 KiB at a time.
  ASSERT_EQ(Shell("awk 'BEGIN { srand(52); for (r = 0; r < 2000; ++r) { printf \">r%d\\n\", r; "
                  "for (k = 0; k < 3000; ++k) printf \"%s\", substr(\"ACGT\", int(rand() * 4) + 1, "
                  "1); printf \"\\n\" } }' | gzip -1 >g.fa.gz")
                .exitStatus,
            0);
  const ProcessResult whole = Shell("exec \"$0\" map --cuts 1 lab.enz g.fa.gz");
  ASSERT_EQ(whole.exitStatus, 0) << Errors();
  for (int when : {1, 3, 20}) {
    SCOPED_TRACE(when);
    const ProcessResult result = RunProcess(
        {"/usr/bin/strace", "-f", "-o", "/dev/null", "-P", (directory_ / "g.fa.gz").string(), "-e",
         "inject=read:error=EIO:when=" + std::to_string(when), kEnzcatBinary, "map", "--cuts", "1",
         "lab.enz", "g.fa.gz"},
        directory_.path(), "", {"ASAN_OPTIONS=detect_leaks=0"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.err, "enzcat: g.fa.gz: Input/output error\n");
    EXPECT_TRUE(whole.out.starts_with(result.out)) << result.out.size();
    if (when == 20) {
      EXPECT_NE(result.out, "");
    }
  }
}

// Every exit status of import, each with what it leaves in OUT.
struct StatusCase {
  const char* name;
  const char* options;
  const char* list;
  int status;
  bool written;
};

class EnzcatImportStatus : public EnzcatFiles, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(EnzcatImportStatus, TellsWhetherAndHowOutWasWritten) {
  WriteFile(directory_ / "keep.enz", kKept);
  WriteFile(directory_ / "list.txt", GetParam().list);
  const ProcessResult result = Shell(std::string("exec \"$0\" import ") + GetParam().options +
                                     " -o keep.enz '" + kTestWithrefm.string() + "'");
  EXPECT_EQ(result.exitStatus, GetParam().status) << Errors();
  EXPECT_EQ(ReadFile(directory_ / "keep.enz") != kKept, GetParam().written) << Errors();
  ExpectNoTemporaryFile();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnzcatImportStatus,
    ::testing::Values(StatusCase{"AllListedWritten", "--names list.txt", "EcoRI\nPstI\n", 0, true},
                      StatusCase{"ListedMissing", "--names list.txt", "EcoRI\nNoSuchI\n", 1, true},
                      StatusCase{"ListedSkipped", "--names list.txt", "EcoRI\nBsp1286I\n", 1, true},
                      StatusCase{"NothingListedIsThere", "--names list.txt", "NoSuchI\n", 3, false},
                      StatusCase{"EmptyList", "--names list.txt", "# nothing yet\n", 3, false},
                      StatusCase{"NoSupplierMatches", "--supplier Z", "", 3, false},
                      StatusCase{"MissingList", "--names absent.txt", "", 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnzcatFiles, AReplacedFileKeepsItsModeOwnerAndGroupAndANewOneFollowsTheUmask) {
  WriteFile(directory_ / "keep.enz", kKept);
  ASSERT_EQ(::chmod((directory_ / "keep.enz").c_str(), 0640), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown((directory_ / "keep.enz").c_str(), 1234, 5678), 0);
  }
  ProcessResult result = Shell("exec \"$0\" import -o keep.enz '" + kTestWithrefm.string() + "'");
  ASSERT_EQ(result.exitStatus, 0) << Errors();
  struct stat status {};
  ASSERT_EQ(::stat((directory_ / "keep.enz").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(status.st_uid, 1234u);
    EXPECT_EQ(status.st_gid, 5678u);
  }
  EXPECT_NE(ReadFile(directory_ / "keep.enz"), kKept);

  result = Shell("umask 027; exec \"$0\" import -o new.enz '" + kTestWithrefm.string() + "'");
  ASSERT_EQ(result.exitStatus, 0) << Errors();
  EXPECT_EQ(ModeOf(directory_ / "new.enz") & 07777, 0640u);
  ExpectNoTemporaryFile();
}

// EMBOSS's pattern file whose name does not lead to the files beside it (compressed, on standard
// input, through a link): map says to name the reference file, and with --reference maps as the
// pattern file beside its companions does, suppliers chosen and named.
struct ElsewhereCase {
  const char* name;
  const char* prepare;  // shell commands that make the pattern file
  const char* enzymes;  // ENZYMES, with a redirection for standard input
};

class EmbossFilesElsewhere : public EnzcatFiles,
                             public ::testing::WithParamInterface<ElsewhereCase> {};

TEST_P(EmbossFilesElsewhere, AreNamedWithReference) {
  fs::create_directory(directory_ / "data");
  for (const char* name : {"embossre.enz", "embossre.ref", "embossre.sup"}) {
    fs::copy_file(kFixtures / "emboss" / name, directory_ / "data" / name);
  }
  WriteFile(directory_ / "s.fa", ">s\nAAGAATTCAAGGTCTCAAGATATCAA\n");
  ASSERT_EQ(Shell(GetParam().prepare).exitStatus, 0) << Errors();
  for (const char* choice : {"--supplier B", "--commercial"}) {
    SCOPED_TRACE(choice);
    const ProcessResult beside =
        Shell(std::string("exec \"$0\" map ") + choice + " data/embossre.enz s.fa");
    ASSERT_EQ(beside.exitStatus, 0) << Errors();
    ASSERT_NE(beside.out.find("Example Supplies One"), std::string::npos) << beside.out;
    ProcessResult result =
        Shell(std::string("exec \"$0\" map ") + choice + " " + GetParam().enzymes + " s.fa");
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(Errors().find("name it with --reference FILE"), std::string::npos) << Errors();
    EXPECT_EQ(result.out, "");
    result = Shell(std::string("exec \"$0\" map --reference data/embossre.ref ") + choice + " " +
                   GetParam().enzymes + " s.fa");
    EXPECT_EQ(result.exitStatus, 0) << Errors();
    EXPECT_EQ(result.out, beside.out);
  }
  // The files read beside it are inputs, never replaced by the map.
  const std::string reference = ReadFile(directory_ / "data" / "embossre.ref");
  for (const char* out : {"data/embossre.ref", "data/embossre.sup"}) {
    const ProcessResult result =
        Shell(std::string("exec \"$0\" map --reference data/embossre.ref -o ") + out + " " +
              GetParam().enzymes + " s.fa");
    EXPECT_EQ(result.exitStatus, 2) << out;
    EXPECT_NE(Errors().find("refusing to write over an input"), std::string::npos) << Errors();
  }
  EXPECT_EQ(ReadFile(directory_ / "data" / "embossre.ref"), reference);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmbossFilesElsewhere,
    ::testing::Values(ElsewhereCase{"Gzip", "gzip -c data/embossre.enz >data/embossre.enz.gz",
                                    "data/embossre.enz.gz"},
                      ElsewhereCase{"StandardInput", ":", "- <data/embossre.enz"},
                      ElsewhereCase{"Link", "ln -s data/embossre.enz embossre.enz",
                                    "embossre.enz"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnzcatFiles, ALinkIsFollowedAndStaysALink) {
  fs::create_directory(directory_ / "store");
  WriteFile(directory_ / "store" / "real.enz", kKept);
  ASSERT_EQ(::chmod((directory_ / "store" / "real.enz").c_str(), 0600), 0);
  fs::create_symlink("store/real.enz", directory_ / "link.enz");
  fs::create_symlink("store/later.enz", directory_ / "dangling.enz");
  for (const char* out : {"link.enz", "dangling.enz"}) {
    const ProcessResult result =
        Shell(std::string("exec \"$0\" import -o ") + out + " '" + kTestWithrefm.string() + "'");
    ASSERT_EQ(result.exitStatus, 0) << Errors();
    EXPECT_TRUE(S_ISLNK(ModeOf(directory_ / out))) << out;
  }
  EXPECT_NE(ReadFile(directory_ / "store" / "real.enz"), kKept);
  EXPECT_EQ(ModeOf(directory_ / "store" / "real.enz") & 07777, 0600u);
  EXPECT_EQ(ReadFile(directory_ / "store" / "later.enz"),
            ReadFile(directory_ / "store" / "real.enz"));
  for (const auto& entry : fs::directory_iterator(directory_ / "store")) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("enz.")) << "left behind";
  }
}

TEST_F(EnzcatFiles, DevicesAndFifosAreWrittenIntoNeverReplaced) {
  // Devices of our own (as /dev/null and /dev/full), so a fault cannot touch the system's.
  if (::mknod((directory_ / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
      ::mknod((directory_ / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
    GTEST_SKIP() << "making device nodes needs root";
  }
  const std::string sample = " '" + kTestWithrefm.string() + "'";
  ProcessResult result = Shell("exec \"$0\" import -o null" + sample);
  EXPECT_EQ(result.exitStatus, 0) << Errors();
  EXPECT_TRUE(S_ISCHR(ModeOf(directory_ / "null")));

  result = Shell("exec \"$0\" import -o full" + sample);
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_NE(Errors().find("enzcat: full: No space left on device"), std::string::npos) << Errors();
  EXPECT_TRUE(S_ISCHR(ModeOf(directory_ / "full")));

  ASSERT_EQ(::mkfifo((directory_ / "out.fifo").c_str(), 0644), 0);
  result = Shell("cat out.fifo >got.enz & \"$0\" import -o out.fifo" + sample +
                 "; status=$?; wait; exit $status");
  EXPECT_EQ(result.exitStatus, 0) << Errors();
  EXPECT_TRUE(S_ISFIFO(ModeOf(directory_ / "out.fifo")));
  EXPECT_NE(ReadFile(directory_ / "got.enz").find("EcoRI                   G/AATTC\r\n"),
            std::string::npos);

  fs::create_directory(directory_ / "folder.enz");
  result = Shell("exec \"$0\" import -o folder.enz" + sample);
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_NE(Errors().find("folder.enz: Is a directory"), std::string::npos) << Errors();
  ExpectNoTemporaryFile();
}

TEST_F(EnzcatFiles, OutThatIsAnInputIsRefusedBeforeAnythingIsRead) {
  const std::string withrefm = ReadFile(kTestWithrefm);
  WriteFile(directory_ / "in.withrefm", withrefm);
  WriteFile(directory_ / "list.txt", "EcoRI\n");
  fs::create_symlink("list.txt", directory_ / "list-link.enz");
  ProcessResult result = Shell("exec \"$0\" import -o in.withrefm in.withrefm");
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(Errors(),
            "enzcat: in.withrefm is in.withrefm itself: refusing to write over an input; "
            "nothing written\n");
  EXPECT_EQ(ReadFile(directory_ / "in.withrefm"), withrefm);

  result = Shell("exec \"$0\" import --names list.txt -o list-link.enz in.withrefm");
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(ReadFile(directory_ / "list.txt"), "EcoRI\n");
}

TEST_F(EnzcatFiles, ASignalDuringASlowImportLeavesOutAndNoTemporaryFile) {
  const std::string withrefm = ReadFile(kTestWithrefm);
  ASSERT_EQ(::mkfifo((directory_ / "slow.withrefm").c_str(), 0644), 0);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM}) {
    WriteFile(directory_ / "keep.enz", kKept);
    RunningProcess enzcat({kEnzcatBinary, "import", "-o", "keep.enz", "slow.withrefm"},
                          directory_.path());
    // The writer has sent part of the file and holds the FIFO open: enzcat waits for the rest.
    const int writer = ::open((directory_ / "slow.withrefm").c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, withrefm.data(), withrefm.size() / 2),
              static_cast<ssize_t>(withrefm.size() / 2));
    // The temporary file has no name yet (a file of the directory the process holds open, its
    // link marked deleted), or, where the file system has no such files, a name of its own.
    const auto temporaryMade = [&] {
      for (const auto& entry : fs::directory_iterator(directory_.path())) {
        if (entry.path().filename().string().starts_with("enz.")) return true;
      }
      std::error_code error;
      const fs::path held = "/proc/" + std::to_string(enzcat.pid()) + "/fd";
      for (const auto& entry : fs::directory_iterator(held, error)) {
        const std::string link = fs::read_symlink(entry.path(), error).string();
        if (link.starts_with(fs::canonical(directory_.path()).string() + "/#")) return true;
      }
      return false;
    };
    EXPECT_TRUE(WaitFor(temporaryMade, 5s)) << "the temporary file exists while the input is read";
    enzcat.SendSignal(signal);
    const ProcessResult result = enzcat.Finish(5s);
    ::close(writer);
    EXPECT_EQ(result.signal, signal) << "ends as the signal would end it: " << result.out;
    EXPECT_EQ(ReadFile(directory_ / "keep.enz"), kKept);
    ExpectNoTemporaryFile();
  }
}

// A hard-linked OUT is written in place: while the input is read nothing touches it, two
// imports at once take turns at the commit, and a kill -9 while reading costs nothing.
TEST_F(EnzcatFiles, AHardLinkedOutIsNeverEmptiedWhileImportsRunOrAreKilled) {
  const std::string sample = " '" + kTestWithrefm.string() + "'";
  WriteFile(directory_ / "lab.enz", kKept);
  fs::create_hard_link(directory_ / "lab.enz", directory_ / "other.enz");
  // Each import reads a FIFO: opening it for writing returns once the import has opened it, so
  // the shell knows the import is reading its input; the two inputs are then given at once.
  ProcessResult result = Shell(
      "mkfifo in1 in2 in3; \"$0\" import -o lab.enz in1 & first=$!; exec 3>in1; " +
      std::string("cat other.enz >during.enz; ") +
      "\"$0\" import --supplier N -o lab.enz in2 & second=$!; exec 4>in2; " + "{ cat" + sample +
      " >&3 & cat" + sample + " >&4 & }; exec 3>&- 4>&-; " + "wait $first && wait $second");
  EXPECT_EQ(result.exitStatus, 0) << Errors();
  EXPECT_EQ(ReadFile(directory_ / "during.enz"), kKept) << "untouched while the input is read";
  const std::string after = ReadFile(directory_ / "other.enz");
  EXPECT_NE(after.find("EcoRI                   G/AATTC\r\n"), std::string::npos) << after;
  EXPECT_EQ(ReadFile(directory_ / "lab.enz"), after);
  EXPECT_EQ(fs::hard_link_count(directory_ / "lab.enz"), 2u);

  WriteFile(directory_ / "lab.enz", kKept);
  result = Shell("\"$0\" import -o lab.enz in3 & exec 3>in3; kill -9 $!; wait");
  EXPECT_EQ(ReadFile(directory_ / "other.enz"), kKept);
}

// -o /dev/stdout is standard output as it is: after >> log, the log keeps what it held.
TEST_F(EnzcatFiles, OutNamingStandardOutputAppendsWhereItPoints) {
  WriteFile(directory_ / "log", "earlier\n");
  for (const char* out : {"/dev/stdout", "-"}) {
    const ProcessResult result = Shell(std::string("exec \"$0\" import -o ") + out + " '" +
                                       kTestWithrefm.string() + "' >>log");
    EXPECT_EQ(result.exitStatus, 0) << Errors();
  }
  const std::string log = ReadFile(directory_ / "log");
  const std::string catalogue = log.substr(std::string_view("earlier\n").size());
  EXPECT_TRUE(log.starts_with("earlier\n")) << log;
  EXPECT_EQ(catalogue.substr(0, catalogue.size() / 2), catalogue.substr(catalogue.size() / 2));
  EXPECT_NE(catalogue.find("EcoRI "), std::string::npos) << log;
  ExpectNoTemporaryFile();
}

TEST_F(EnzcatFiles, AClosedStandardErrorKeepsItsMessagesOutOfTheCatalogue) {
  WriteFile(directory_ / "list.txt", "EcoRI\nNcol\n");
  const ProcessResult result =
      Shell("exec \"$0\" import --names list.txt -o lab.enz '" + kTestWithrefm.string() + "' 2>&-");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(ReadFile(directory_ / "lab.enz"), "EcoRI                   G/AATTC\r\n");
  ExpectNoTemporaryFile();
}

TEST_F(EnzcatFiles, AStandardOutputThatCannotBeWrittenIsAnError) {
  WriteFile(directory_ / "list.txt", "EcoRI\n");
  for (const std::string& command : {"check '" + (kExamples / "enzymes.enz").string() + "'",
                                     "check --table '" + (kExamples / "enzymes.enz").string() + "'",
                                     "import --names list.txt '" + kTestWithrefm.string() + "'"}) {
    const ProcessResult result = Shell("exec \"$0\" " + command + " >/dev/full");
    EXPECT_EQ(result.exitStatus, 2) << command;
    EXPECT_TRUE(Errors().ends_with("enzcat: standard output: No space left on device\n"))
        << command << ": " << Errors();
  }
}

// A reader that stops reading (`| head`) is a failed write like any other, status 2, said by the
// status alone: the program neither dies by SIGPIPE nor adds a message to the pipeline's.
TEST_F(EnzcatFiles, AReaderThatStopsReadingIsStatusTwoWithoutAWord) {
  std::string big;
  for (int k = 0; k < 5000; ++k) {
    std::string name = "Enzyme" + std::to_string(k);
    name.resize(24, ' ');
    big += name + "G/AATTC\r\n";
  }
  WriteFile(directory_ / "big.enz", big);
  // More than a pipe holds, so the write is still waiting when the reader ends.
  Shell("{ \"$0\" check --table big.enz; echo $? >status.txt; } | true");
  EXPECT_EQ(ReadFile(directory_ / "status.txt"), "2\n");
  EXPECT_EQ(Errors(), "");
}

// A standard output closed at start: a command that reports there fails before reading; an
// import into a file does not need it.
TEST_F(EnzcatFiles, AClosedStandardOutputIsAnErrorBeforeAnythingIsRead) {
  const std::string sample = " '" + (kExamples / "enzymes.enz").string() + "'";
  const std::string withrefm = " '" + kTestWithrefm.string() + "'";
  for (const std::string& command :
       {"check" + sample, "check --table" + sample, "diff" + sample + sample, "import" + withrefm,
        "import -o -" + withrefm}) {
    const ProcessResult result = Shell("exec \"$0\" " + command + " >&-");
    EXPECT_EQ(result.exitStatus, 2) << command;
    EXPECT_EQ(Errors(), "enzcat: standard output is closed\n") << command;
  }
  EXPECT_EQ(Shell("exec \"$0\" import -o lab.enz" + withrefm + " >&-").exitStatus, 0) << Errors();
  EXPECT_NE(ReadFile(directory_ / "lab.enz").find("EcoRI "), std::string::npos);
}

TEST_F(EnzcatFiles, AListSavedByNotepadReadsAsTheNamesWritten) {
  WriteFile(directory_ / "list.txt",
            "\xEF\xBB\xBF"
            "EcoRI\t \r\n  PstI  \r\nNoSuch\xEF\xBB\xBFI\r\n");
  const ProcessResult result =
      Shell("exec \"$0\" import --names list.txt '" + kTestWithrefm.string() + "'");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.out.find("EcoRI                   G/AATTC\r\n"), std::string::npos);
  EXPECT_NE(result.out.find("PstI                    CTGCA/G\r\n"), std::string::npos);
  EXPECT_EQ(Errors().find("EcoRI is not"), std::string::npos) << Errors();
  EXPECT_NE(Errors().find("list.txt:3: NoSuch\\xef\\xbb\\xbfI is not in"), std::string::npos)
      << Errors();
}

}  // namespace
}  // namespace enzsplit::testing
