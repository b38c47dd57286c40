// map on several threads writes what one thread writes, byte for byte, standard error's words
// in their places among the output, and stops once its output has gone.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "enzcat/commands/map_pipeline.h"
#include "tests/enzcat/map_fixture.h"
#include "tests/support/random_bases.h"

namespace enzsplit::enzcat {
namespace {

// Bases the same every time, from a seed.
std::string Bases(std::size_t size, std::uint32_t seed) {
  return RandomBases(size, seed);
}

// Records of many sizes: some a unit of their own, runs of small ones batched together, one
// with letters that are no base.
std::string ManyRecords() {
  std::string fasta;
  for (std::uint32_t k = 0; k < 60; ++k) {
    const std::size_t size = k % 20 == 7 ? 300'000 : 40 + (k * 7919) % 9000;
    fasta += ">r" + std::to_string(k) + "\n" + Bases(size, k) + "\n";
  }
  return fasta + ">n\nGAATTCNNNNGGATCCRYAAGCTT\n";
}

// Reads, as a sequencer writes them: thousands to a unit.
std::string ManyReads(std::size_t reads) {
  std::string fastq;
  for (std::uint32_t k = 0; k < reads; ++k) {
    const std::string bases = Bases(150, k + 1000);
    fastq += "@read" + std::to_string(k) + "\n" + bases + "\n+\n" + std::string(150, 'I') + "\n";
  }
  return fastq;
}

struct ThreadCase {
  const char* name;
  std::vector<std::string> options;
  std::vector<std::string> sequences;
};

class MapThreads : public Map, public ::testing::WithParamInterface<ThreadCase> {
 protected:
  MapThreads() {
    files_.SetFile("lab.enz", testing::ReadFile(std::string(ENZSPLIT_EXAMPLES) + "/enzymes.enz"));
    for (const char* name : {"editor.gb", "tiny.embl", "two.fa", "two.fa.gz", "plain.txt"}) {
      SetFixture(name);
    }
    files_.SetFile("pexample.gb",
                   testing::ReadFile(std::string(ENZSPLIT_EXAMPLES) + "/pexample.gb"));
    files_.SetFile("many.fa", ManyRecords());
    files_.SetFile("reads.fq", ManyReads(6000));
    // Records map refuses among those it maps: too short for --within, and one cut short.
    files_.SetFile("refused.fa", ">a\n" + Bases(5000, 1) + "\n>short\nGAATTC\n>b\n" +
                                     Bases(400'000, 2) + "\n>short2\nGGATCC\n>c\n" +
                                     Bases(3000, 3) + "\n");
    files_.SetFile("broken.fq", ManyReads(3000) + "@bad\nACGT\n+\nII\n" + ManyReads(3000));
  }
  // The run's status, and its standard output and standard error together in one stream, in
  // the order they were written.
  std::pair<int, std::string> RunOn(const std::string& threads) {
    files_.AddFifo("both");
    const int both = files_.OpenForWriting("both");
    const CommandIo io{files_, watch_, both, both};
    std::vector<std::string> arguments = {"map", "-j", threads};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    arguments.push_back("lab.enz");
    arguments.insert(arguments.end(), GetParam().sequences.begin(), GetParam().sequences.end());
    const int status = RunEnzcat(io, arguments);
    return {status, *files_.File("both")};
  }
};

// ENZCAT_PIECE_BASES for the scope: records searched in pieces of so many bases.
class PieceBases {
 public:
  explicit PieceBases(const char* bases) {
    if (bases != nullptr) ::setenv("ENZCAT_PIECE_BASES", bases, 1);
  }
  ~PieceBases() { ::unsetenv("ENZCAT_PIECE_BASES"); }
  PieceBases(const PieceBases&) = delete;
  PieceBases& operator=(const PieceBases&) = delete;
};

TEST_P(MapThreads, WriteWhatOneThreadWrites) {
  const auto [status, one] = RunOn("1");
  ASSERT_GT(one.size(), 200u);
  // Pieces as a long record has them, and of a few hundred bases, so that the fixtures'
  // records are searched in pieces too.
  for (const auto& [threads, pieces] : {std::pair<const char*, const char*>{"2", nullptr},
                                        {"7", nullptr},
                                        {"2", "333"},
                                        {"7", "4000"}}) {
    const PieceBases piecesSet(pieces);
    const auto [threadedStatus, threaded] = RunOn(threads);
    const std::string run =
        std::string(threads) + " threads, pieces of " + (pieces != nullptr ? pieces : "4 MiB");
    EXPECT_EQ(threadedStatus, status) << run;
    EXPECT_EQ(threaded, one) << run;
  }
}

const std::vector<std::string> kEveryFile = {"editor.gb", "tiny.embl",   "two.fa",  "two.fa.gz",
                                             "plain.txt", "pexample.gb", "many.fa", "reads.fq"};
INSTANTIATE_TEST_SUITE_P(
    EveryOutput, MapThreads,
    ::testing::Values(
        ThreadCase{"Text", {}, kEveryFile},
        ThreadCase{"BreaksTsv", {"--format", "tsv"}, kEveryFile},
        ThreadCase{"FragmentsTsv", {"--fragments", "--format", "tsv"}, kEveryFile},
        ThreadCase{"DigestTsv", {"--digest", "EcoR1,BamH1", "--format", "tsv"}, kEveryFile},
        ThreadCase{"DigestText", {"--digest", "EcoR1,BamH1", "--fragments"}, kEveryFile},
        ThreadCase{"UniqueCutters", {"--cuts", "1", "--circular"}, kEveryFile},
        ThreadCase{"Bed", {"--format", "bed"}, kEveryFile},
        ThreadCase{"Summary", {"--summary"}, kEveryFile},
        ThreadCase{"SummaryOfDigests", {"--summary", "--digest", "EcoR1,BamH1"}, kEveryFile},
        // GFF3's lines are long: the files but the generated ones.
        ThreadCase{"Gff3",
                   {"--format", "gff3"},
                   {"editor.gb", "tiny.embl", "two.fa", "two.fa.gz", "plain.txt", "pexample.gb"}},
        ThreadCase{"Picture", {"--picture", "--within", "1-100"}, {"pexample.gb", "two.fa"}},
        ThreadCase{"Svg", {"--format", "svg"}, {"pexample.gb", "two.fa"}},
        ThreadCase{"GelSvg", {"--digest", "EcoR1", "--format", "svg"}, {"pexample.gb"}},
        ThreadCase{"RecordsRefusedAmongOthers",
                   {"--within", "10-2000", "--format", "tsv"},
                   {"refused.fa", "two.fa", "refused.fa"}},
        ThreadCase{"ReadRefusedAmongOthers", {"--format", "tsv"}, {"broken.fq", "two.fa"}},
        ThreadCase{"FilesRefusedAmongOthers",
                   {},
                   {"two.fa", "missing.fa", "lab.enz", "many.fa", "two.fa"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A record searched in pieces gives the hits of one search: sites that straddle a piece's end,
// on either strand, one that starts at a piece's last base and reaches as far as the longest
// site (the overlap), sites full of N's and one palindromic only in its core, letters that are
// no base by the ends, and of a circle the sites across its origin, found by the last piece
// (or, when that is shorter than a site, by the one before it too).
TEST_F(Map, RecordsInPiecesGiveTheLinesOfOneSearch) {
  files_.SetFile(
      "lab.enz",
      Withrefm(RebaseEnzyme("EcoRI", "G^AATTC") + RebaseEnzyme("FokI", "GGATG(9/13)") +
               RebaseEnzyme("BglI", "GCCNNNN^NGGC") + RebaseEnzyme("NotI", "GC^GGCCGC") +
               RebaseEnzyme("BsaI", "GGTCTC(1/5)") + RebaseEnzyme("XcmI", "CCANNNNN^NNNNTGG") +
               RebaseEnzyme("AluI", "AG^CT")));
  // Sites every few bases, each at many offsets from the pieces' ends.
  const std::vector<std::string> sites = {"GAATTC",   "GGATG",     "CATCC",  "GCCAAAAAGGC",
                                          "GCGGCCGC", "GGTCTC",    "GAGACC", "CCAGTGCATGCATGG",
                                          "AGCT",     "NNGAATTCNN"};
  std::string bases;
  // Dense enough that a piece of 5,000 bases has more than 64 hits of a site on the bottom
  // strand.
  for (std::uint32_t k = 0; bases.size() < 20000; ++k) {
    bases += Bases(k % 5, k) + sites[k % sites.size()];
  }
  // A circle with sites across its origin: NotI's and XcmI's halves at each end.
  const std::string circle =
      "GGCCGC" + Bases(40, 9) + "GGATG" + Bases(3, 4) + "CCAGTGCAT" + Bases(50, 8) + "GCATGGGC";
  files_.SetFile("s.fa", ">long\n" + bases + "\n>circle\n" + circle + "\n");
  for (const char* topology : {"--linear", "--circular"}) {
    for (const char* format : {"tsv", "text"}) {
      const std::vector<std::string> arguments = {"map", "--format", format,    topology,
                                                  "-j",  "1",        "lab.enz", "s.fa"};
      ASSERT_EQ(RunEnzcat(Io(), arguments), 0) << Err();
      const std::string one = Out();
      for (const char* pieces : {"1", "7", "14", "15", "16", "50", "997", "5000"}) {
        const PieceBases piecesSet(pieces);
        files_.SetFile("stdout", "");
        std::vector<std::string> threaded = arguments;
        threaded[5] = "3";
        ASSERT_EQ(RunEnzcat(Io(), threaded), 0) << Err();
        EXPECT_EQ(Out(), one) << topology << ", " << format << ", pieces of " << pieces;
      }
    }
  }
}

// A worker that runs out of memory ends the run as one thread does: std::bad_alloc in the
// caller's thread (told "out of memory", status 2), not a program ended by the runtime.
TEST(MapPipelineWorkers, OutOfMemoryReachesTheCallersThread) {
  class OutOfMemory final : public RecordWork {
   public:
    std::optional<MapNote> Write(OutputStream&, const SequenceRecord&, bool,
                                 const std::string&) override {
      throw std::bad_alloc();
    }
    PieceHits SearchPiece(const SequenceRecord&, bool, std::size_t, std::size_t) override {
      throw std::bad_alloc();
    }
    bool Merge(std::vector<PieceHits>&, std::size_t, MergedHits&) override { return false; }
    std::optional<MapNote> WriteMerged(OutputStream&, const SequenceRecord&, bool, MergedHits&,
                                       const std::string&) override {
      return std::nullopt;
    }
    void WritePart(OutputStream&, const SequenceRecord&, bool, const MergedHits&,
                   std::size_t) override {}
  };
  class Discarded final : public UnitOutput {
   public:
    void Begin(const MapUnit&) override {}
    void Text(std::string_view) override {}
    bool Note(const MapNote&) override { return true; }
    bool End(const MapUnit&) override { return true; }
    bool Failed() const override { return false; }
  };
  for (const std::size_t pieceBases : {std::size_t{0}, std::size_t{10}}) {
    Discarded output;
    MapPipeline pipeline(
        3, pieceBases, [] { return std::make_unique<OutOfMemory>(); }, output);
    SequenceRecord record;
    record.name = "r";
    const std::string bases = Bases(100, 1);
    record.bases = bases;
    EXPECT_THROW(
        {
          for (int k = 0; k < 20; ++k) pipeline.Add(record, false, record.name);
          pipeline.Finish();
        },
        std::bad_alloc)
        << "pieces of " << pieceBases;
  }
}

// -j takes a number of threads from 1, once.
TEST_F(Map, RefusesAThreadCountThatIsNone) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  files_.SetFile("s.fa", ">s\nGAATTC\n");
  for (const auto& [arguments, told] :
       std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"-j", "0"}, "--threads takes a number from 1 to 1024, not '0'"},
           {{"--threads", "many"}, "--threads takes a number from 1 to 1024, not 'many'"},
           {{"-j", "1025"}, "--threads takes a number from 1 to 1024, not '1025'"},
           {{"-j", "2", "-j", "2"}, "--threads given twice"}}) {
    files_.SetFile("stderr", "");
    std::vector<std::string> run = arguments;
    run.insert(run.end(), {"lab.enz", "s.fa"});
    EXPECT_EQ(Run(run), 2);
    EXPECT_EQ(Err(), "enzcat map: " + told + "\nTry 'enzcat map --help'.\n");
  }
}

// Threads read ahead of what is written, by the records in flight at most: once standard output
// has failed, the rest of the files are not read.
TEST_F(Map, ThreadsReadNoFurtherThanTheRecordsInFlightOnceOutputHasFailed) {
  files_.SetFile("lab.enz", Line("EcoRI", "G/AATTC"));
  std::vector<std::string> arguments = {"map", "-j", "2", "--format", "tsv", "lab.enz"};
  constexpr int kFiles = 60;
  for (int k = 0; k < kFiles; ++k) {
    // A unit each, more than a unit's bases, with more lines than the output's buffer holds.
    std::string sites;
    while (sites.size() <= MapPipeline::kUnitBases) sites += "GAATTC";
    const std::string name = "f" + std::to_string(k) + ".fa";
    files_.SetFile(name, ">f\n" + sites + "\n");
    arguments.push_back(name);
  }
  CommandIo io = Io();
  files_.FailCall(MemoryFileSystem::Call::Write, EPIPE);
  EXPECT_EQ(RunEnzcat(io, arguments), 2);
  const auto& calls = files_.Calls();
  const auto opened =
      std::count(calls.begin(), calls.end(), MemoryFileSystem::Call::OpenForReading);
  // The catalogue, then the files in flight (three a thread) and the one being read.
  EXPECT_LE(opened, 1 + 3 * 2 + 2);
  EXPECT_EQ(Err(), "");
}

// `| head`: the reader of a pipe reads a little and closes it; the run ends at once, with the
// status of a failed output and nothing told, its workers stopped though units were still in
// flight and waiting for room.
TEST(MapThreadsOnAPipe, EndWhenTheReaderClosesThePipe) {
  testing::TempDirectory directory;
  std::string fasta;
  for (std::uint32_t k = 0; k < 40; ++k) {
    fasta += ">r" + std::to_string(k) + "\n" + Bases(1'000'000, k) + "\n";
  }
  testing::WriteFile(directory / "g.fa", fasta);
  testing::WriteFile(directory / "lab.enz", Line("AluI", "AG/CT") + Line("MboI", "/GATC") +
                                                Line("HaeIII", "GG/CC") + Line("MspI", "C/CGG"));
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  int error[2];
  ASSERT_EQ(::pipe2(error, O_CLOEXEC), 0);
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  PosixFileSystem files;
  NoTemporaryFileWatch watch;
  const CommandIo io{files, watch, pipe[1], error[1]};
  int status = -1;
  std::thread run([&] {
    status = RunEnzcat(io, {"map", "-j", "4", "--format", "tsv", (directory / "lab.enz").string(),
                            (directory / "g.fa").string()});
    ::close(pipe[1]);
    ::close(error[1]);
  });
  char first[4096];
  ASSERT_GT(::read(pipe[0], first, sizeof first), 0);
  ::close(pipe[0]);
  run.join();
  std::signal(SIGPIPE, previous);
  EXPECT_EQ(status, 2);
  char told[256];
  EXPECT_EQ(::read(error[0], told, sizeof told), 0);
  ::close(error[0]);
}

}  // namespace
}  // namespace enzsplit::enzcat
