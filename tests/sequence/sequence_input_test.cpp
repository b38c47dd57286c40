// The sequence readers, one table a layout: each row a small file and what reading it gives,
// record by record (name, topology, bases), or the message of a record refused or of the
// reading stopped.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sequence/sequence_file.h"
#include "tests/support/compressed_text.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/temp_directory.h"

namespace enzsplit {
namespace {

// What reading `path` gives: "name bases" a record ("name circular bases" when circular),
// "refused: ..." or "failed: ..." for the rest, and at the end the empty reads passed over.
std::string ReadAll(MemoryFileSystem& files, const std::string& path, std::size_t bound) {
  SequenceInput input(files, path, bound);
  SequenceFailure failure;
  if (!input.Open(failure)) {
    return "unread: " +
           (failure.errorNumber != 0 ? std::string(std::strerror(failure.errorNumber))
                                     : failure.problem) +
           "\n";
  }
  std::string read;
  SequenceRecord record;
  for (;;) {
    switch (input.Next(record, failure)) {
      case SequenceInput::Step::Record:
        read +=
            record.name + (record.circular ? " circular " : " ") + std::string(record.bases) + "\n";
        continue;
      case SequenceInput::Step::Refused:
        read += "refused: " + failure.problem + "\n";
        continue;
      case SequenceInput::Step::Failed:
        read += "failed: " +
                (failure.errorNumber != 0 ? std::strerror(failure.errorNumber) : failure.problem) +
                "\n";
        return read;
      case SequenceInput::Step::End:
        if (input.emptyReads() > 0) {
          read += "passed over: " + std::to_string(input.emptyReads()) + " empty\n";
        }
        return read;
    }
  }
}

// file is a std::string because some rows hold NUL bytes. A row that gives no bound is read with
// the usual one, kMostBases; the two rows about the bound set it to 100 to keep their files small.
struct ReadCase {
  const char* name;
  std::string file;
  std::string read;
  std::size_t bound = kMostBases;
};

class Reading : public ::testing::TestWithParam<ReadCase> {};

// Each file is read whole at once and, again, one byte and seven bytes a read (a pipe may give
// it so).
TEST_P(Reading, GivesTheRecordsAsTheLayoutMeansThem) {
  const ReadCase& c = GetParam();
  // Limit 0 means no limit. With one byte a read, a CR and its LF, the bytes of a byte order mark
  // or a compression signature come in separate reads, so this catches a reader that looks no
  // further than its present buffer.
  for (std::size_t limit : {0, 1, 7}) {
    MemoryFileSystem files;
    files.SetFile("in", c.file);
    files.SetReadLimit(limit);
    EXPECT_EQ(ReadAll(files, "in", c.bound), c.read) << "read limit " << limit;
    // ReadAll's input is gone by now, so the file must have been closed on each way out, a failed
    // Open included.
    EXPECT_EQ(files.OpenCount(), 0);
  }
}

// On a pipe the buffer is not made ready ahead: a blank line before the first bases is the
// first piece it is given.
TEST(ReadingAPipe, TakesABlankLineBeforeTheFirstBases) {
  MemoryFileSystem files;
  files.AddFifo("/dev/stdin", ">s\n\nACGT\n");
  EXPECT_EQ(ReadAll(files, "-", kMostBases), "s ACGT\n");
}

std::string Fasta(const std::string& bases) {
  return ">s\n" + bases + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Fasta, Reading,
    ::testing::Values(
        ReadCase{"TwoRecords", ">one first\nACGT\nAC\n>two\nGG\n", "one ACGTAC\ntwo GG\n"},
        ReadCase{"CrOnlyLineEnds", ">one\rACGT\rAC\r>two\rGG\r", "one ACGTAC\ntwo GG\n"},
        ReadCase{"CrLfLineEnds", ">one\r\nACGT\r\nAC\r\n", "one ACGTAC\n"},
        // A CR LF is one line end: the lines are counted as a person counts them.
        ReadCase{"CrLfLineNumbers", ">s\r\nAC\r\nA-C\r\n", "failed: line 3: '-' is no base in s\n"},
        ReadCase{"NoFinalLineEnd", ">one\nACGT", "one ACGT\n"},
        ReadCase{"NumberedLinesAndBlanks", Fasta("1 ACGT acgt 8\n9\tGG  10"), "s ACGTacgtGG\n"},
        ReadCase{"ClosingStar", Fasta("AATTCAAAAAAAAAAG*"), "s AATTCAAAAAAAAAAG\n"},
        ReadCase{"StarInside", Fasta("AATT*CC"),
                 "failed: line 2: '*' inside the sequence: only a closing '*' is read (as no "
                 "base) in s\n"},
        ReadCase{"BaseAfterClosingStar", Fasta("AATT*\nCC"),
                 "failed: line 3: '*' inside the sequence: only a closing '*' is read (as no "
                 "base) in s\n"},
        ReadCase{"CtrlZEndsTheText", ">s\nACGT\n\x1a", "s ACGT\n"},
        ReadCase{"CtrlZAsTheLastByteOfALine", ">s\nACGT\x1a", "s ACGT\n"},
        // Anywhere else a Ctrl-Z is binary data, as in every input but a catalogue: the
        // bases after it are not lost without a word. Among the bytes the front door looks at,
        // the file is refused before any record, as for a NUL byte.
        ReadCase{"CtrlZInsideTheBases", ">s\nAC\x1aGT\n",
                 "unread: line 2: binary data (Ctrl-Z before the end): not a sequence file\n"},
        ReadCase{"CtrlZBeforeTheNextRecord", ">a\nAC\n\x1a>b\nGT\n",
                 "unread: line 3: binary data (Ctrl-Z before the end): not a sequence file\n"},
        ReadCase{"CtrlZPastTheFirstBytes", ">s\n" + std::string(70000, 'A') + "\n\x1a\n",
                 "failed: line 3: binary data (Ctrl-Z before the end): not a sequence file\n"},
        ReadCase{"CtrlZAfterBlankLines", "\n\r\n\x1a>s\nAC\n",
                 "unread: line 3: binary data (Ctrl-Z before the end): not a sequence file\n"},
        // A NUL byte is binary data wherever it stands, in a header past the bytes the layout
        // is told from too.
        ReadCase{"NulInAHeaderPastTheFirstBytes",
                 ">a\n" + std::string(70000, 'A') + "\n>b" + std::string(1, '\0') + "c\nAC\n",
                 "failed: line 3: binary data (a NUL byte): not a sequence file\n"},
        ReadCase{"NulAmongTheBasesPastTheFirstBytes",
                 ">a\n" + std::string(70000, 'A') + "\nAC" + std::string(1, '\0') + "\n",
                 "failed: line 3: binary data (a NUL byte): not a sequence file\n"},
        // A last line without its end, longer than the first piece of a line: its end is an
        // empty piece.
        ReadCase{"LongLastLineWithoutItsEnd", ">s\n" + std::string(100, 'A'),
                 "s " + std::string(100, 'A') + "\n"},
        // A header line is bound the same wherever the reads cut it: this one comes whole in
        // one read, past the first bytes looked at.
        ReadCase{"LaterHeaderLongerThanTheBound",
                 ">a\n" + std::string(70000, 'A') + "\n>" + std::string(70000, 'b') + "\nAC\n",
                 "failed: line 3: a header line longer than 65536 bytes\n"},
        ReadCase{"FastqQualityLine", ">s\nACGT\n+\nIIII\n",
                 "failed: line 3: '+' is no base (a FASTQ file's mark: FASTQ is read only as a "
                 "file of its own) in s\n"},
        ReadCase{"FastqHeaderLine", ">s\nACGT\n@r\nACGT\n",
                 "failed: line 3: '@' is no base (a FASTQ file's mark: FASTQ is read only as a "
                 "file of its own) in s\n"},
        ReadCase{"Gap", Fasta("AC-GT"), "failed: line 2: '-' is no base in s\n"},
        ReadCase{"Protein", ">p\nMKVLAAGIEF\n>d\nACGT\n",
                 "refused: p: protein, not DNA ('L' at position 4)\nd ACGT\n"},
        ReadCase{"RecordWithoutBases", ">a\n>b\nAC\n", "refused: a: no sequence\nb AC\n"},
        ReadCase{"ByteOrderMarkAndBlankLines", "\xEF\xBB\xBF\n  \n>s\nAC\n", "s AC\n"},
        ReadCase{"EmptyFile", "", "unread: no sequence: the file is empty\n"},
        ReadCase{"BlankLinesOnly", "\n \r\n", "unread: no sequence: the file is empty\n"},
        ReadCase{"Binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10),
                 "unread: line 3: binary data (a NUL byte): not a sequence file\n"},
        ReadCase{"NotASequenceFile", "{\"json\": 1}\n",
                 "unread: not a sequence file (FASTA, FASTQ, GenBank, EMBL or plain bases)\n"},
        // The bound is checked as the record grows: a record past it is never handed out.
        ReadCase{"PastTheBound", ">big\n" + std::string(150, 'A') + "\n",
                 "failed: big: more than 100 bases, the most a sequence may have here: not read "
                 "further\n",
                 100},
        ReadCase{"AtTheBound", ">s\n" + std::string(100, 'A') + "\n",
                 "s " + std::string(100, 'A') + "\n", 100}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Fastq, Reading,
    ::testing::Values(
        ReadCase{"TwoReads", "@r1 x\nACGT\n+\nIIII\n@r2\nGG\n+r2\n##\n", "r1 ACGT\nr2 GG\n"},
        // A quality line may start with '@' or '+': it is counted, not judged.
        ReadCase{"QualityStartingWithMarks", "@r1\nACG\n+\n@+I\n@r2\nA\n+\n+\n", "r1 ACG\nr2 A\n"},
        ReadCase{"ManyLines", "@r\nAC\nGT\n+\nII\nII\n", "r ACGT\n"},
        ReadCase{"QualityOfAnotherLength", "@r\nACGT\n+\nIIIII\n",
                 "failed: line 4: the read r has 4 bases and 5 quality values\n"},
        // The first bytes looked at end inside the second quality line, after as many values
        // as bases: the line is counted whole, not to the end of what was read.
        ReadCase{"QualityLineCutByTheReadsAtTheBases",
                 "@pad1\n" + std::string(32660, 'A') + "\n+\n" + std::string(32660, 'I') +
                     "\n@r\n" + std::string(100, 'A') + "\n+\n" + std::string(101, 'I') + "\n",
                 "pad1 " + std::string(32660, 'A') +
                     "\nfailed: line 8: the read r has 100 bases and 101 quality values\n"},
        ReadCase{"CutShort", "@r1\nAC\n+\nII\n@r2\nACGT\n+\nII",
                 "r1 AC\nfailed: the read r2 of line 5 is cut short\n"},
        ReadCase{"NoMarkLine", "@r\nACGT\n", "failed: the read r of line 1 is cut short\n"},
        // A trimmer's empty reads are counted, not refused one by one.
        ReadCase{"EmptyReadsPassedOver", "@r1\n\n+\n\n@r2\nAC\n+\nII\n@r3\n\n+\n\n",
                 "r2 AC\npassed over: 2 empty\n"},
        ReadCase{"OnlyEmptyReads", "@r1\n\n+\n\n", "refused: no sequence\npassed over: 1 empty\n"},
        ReadCase{"CtrlZInAQualityLine", "@r\nAC\n+\nI\x1aI\n",
                 "unread: line 4: binary data (Ctrl-Z before the end): not a sequence file\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Ends with its line end and holds one line, so it can be put before any body, and a record that
// starts with it counts this as its first line.
const std::string kLocus = "LOCUS       pX                        12 bp    DNA     circular SYN\n";
// Twelve bases, as the LOCUS line says; the position number and the blank between the groups are
// not part of them. The closing "//" makes the record complete.
const std::string kOrigin =
    "ORIGIN\n"
    "        1 gaattcaaac gt\n"
    "//\n";

INSTANTIATE_TEST_SUITE_P(
    GenBank, Reading,
    ::testing::Values(
        ReadCase{"NumberedBasesAndTopology",
                 kLocus + "FEATURES             Location/Qualifiers\n" + kOrigin,
                 "pX circular gaattcaaacgt\n"},
        ReadCase{
            "TwoRecordsAfterABlankFirstLine",
            "\n" + kLocus + kOrigin + "LOCUS       pY 3 bp DNA linear\nORIGIN\n        1 acg\n//\n",
            "pX circular gaattcaaacgt\npY acg\n"},
        ReadCase{"ReleaseFileHeader",
                 "GBVRL1.SEQ          Genetic Sequence Data Bank\n"
                 "                          December 15 2022\n\n" +
                     kLocus + kOrigin,
                 "pX circular gaattcaaacgt\n"},
        ReadCase{"CrLfLineEnds",
                 "LOCUS       pZ 4 bp DNA circular\r\nORIGIN\r\n        1 acgt\r\n//\r\n",
                 "pZ circular acgt\n"},
        ReadCase{"NoEndAtTheEnd", kLocus + "ORIGIN\n        1 gaattc\n",
                 "failed: the record pX (line 1) ends without '//'\n"},
        // Its bases are never taken for the next record's header, nor the other way round.
        ReadCase{"NoEndBeforeTheNextRecord",
                 "LOCUS       pA 3 bp DNA linear\nORIGIN\n        1 acg\n" + kLocus + kOrigin,
                 "failed: line 4: a LOCUS line inside the record pA (line 1), which has no '//' "
                 "before it\n"},
        ReadCase{
            "ContigRecord",
            "LOCUS       pC 500 bp DNA linear\nCONTIG      join(A:1..500)\n//\n" + kLocus + kOrigin,
            "refused: pC: has no sequence (a CONTIG record)\npX circular gaattcaaacgt\n"},
        ReadCase{"WgsMasterRecord",
                 "LOCUS       pW 0 bp DNA linear\nWGS         AAAA01-AAAA09\n//\n",
                 "refused: pW: has no sequence (a WGS master record)\n"},
        ReadCase{"NoOrigin", "LOCUS       pN 10 bp DNA linear\nFEATURES\n//\n",
                 "refused: pN: has no sequence (no ORIGIN line)\n"},
        ReadCase{"OriginWithoutBases", "LOCUS       pE 0 bp DNA linear\nORIGIN\n//\n",
                 "refused: pE: no sequence\n"},
        // The topology and the kind of molecule are read from their fields, never from the
        // name, in NCBI's columns and in the fields vector editors write.
        ReadCase{
            "NameCircularOnALinearLine",
            "LOCUS       circular                  12 bp    DNA     linear   SYN 01-JAN-2024\n" +
                kOrigin,
            "circular gaattcaaacgt\n"},
        ReadCase{"NamesOfAProtein",
                 "LOCUS       AA 12 bp DNA linear\n" + kOrigin + "LOCUS       PRT 12 bp DNA\n" +
                     kOrigin + "LOCUS       aa 12 bp\n" + kOrigin,
                 "AA gaattcaaacgt\nPRT gaattcaaacgt\naa gaattcaaacgt\n"},
        ReadCase{
            "CircularWithoutAMoleculeType",
            "LOCUS       pB                        12 bp            circular SYN 01-JAN-2024\n" +
                kOrigin,
            "pB circular gaattcaaacgt\n"},
        ReadCase{"StrandApartFromTheMoleculeType",
                 "LOCUS       pS 12 bp ds DNA circular\n" + kOrigin, "pS circular gaattcaaacgt\n"},
        ReadCase{"CircularAfterTheTopologyIsNone",
                 "LOCUS       pD 12 bp DNA linear circular\n" + kOrigin, "pD gaattcaaacgt\n"},
        ReadCase{"ProteinByItsLength",
                 "LOCUS       NP_1                       4 aa            linear   ROD 01-JUN-2016\n"
                 "ORIGIN\n        1 mkvl\n//\n",
                 "refused: NP_1: protein, not DNA (so its first line says)\n"},
        // The bound of a header line: the name and the topology past it are never guessed.
        ReadCase{"LocusLinePastTheBound",
                 "LOCUS       " + std::string(65536, 'n') + " 12 bp DNA circular\n" + kOrigin,
                 "failed: line 1: a LOCUS line longer than 65536 bytes\n"},
        // The bases against the LOCUS line's length and the number that begins each line: the
        // record is passed over, the next one read.
        ReadCase{"FewerBasesThanTheLocusLineSays",
                 "LOCUS       pL 13 bp DNA linear\n" + kOrigin + kLocus + kOrigin,
                 "refused: pL (line 1): the LOCUS line says 13 bp, but the record has 12 bases: "
                 "not mapped\npX circular gaattcaaacgt\n"},
        ReadCase{"MoreBasesThanTheLocusLineSays", "LOCUS       pM 11 bp DNA linear\n" + kOrigin,
                 "refused: pM (line 1): the LOCUS line says 11 bp, but the record has 12 bases: "
                 "not mapped\n"},
        ReadCase{"ALineOfBasesMissing",
                 "LOCUS       pN 20 bp DNA linear\nORIGIN\n        1 aaaaaaaaaa\n"
                 "       21 cccccccccc\n       31 gggggggggg\n//\n" +
                     kLocus + kOrigin,
                 "refused: line 4: this line's first base is base 11 of pN (line 1), but the line "
                 "is numbered 21: not mapped\npX circular gaattcaaacgt\n"},
        ReadCase{"LinesNumberedRightOrNotAtAll",
                 "LOCUS       pR 25 bp DNA linear\nORIGIN\n        1 aaaaaaaaaa\n"
                 "       11 cccccccccc\n ggggg\n//\n",
                 "pR aaaaaaaaaaccccccccccggggg\n"},
        // After a record only blank lines or the next record's LOCUS line at column 1.
        ReadCase{"FastaAfterARecord", kLocus + kOrigin + "\n>pex\nACGT\n",
                 "pX circular gaattcaaacgt\nfailed: line 6: '>pex' after the record pX (line 1): "
                 "only blank lines or the next record's LOCUS line, at column 1, may follow it\n"},
        ReadCase{"IndentedLocusAfterARecord", kLocus + kOrigin + " " + kLocus + kOrigin,
                 "pX circular gaattcaaacgt\nfailed: line 5: ' LOCUS       pX     ...' after the "
                 "record pX (line 1): only blank lines or the next record's LOCUS line, at column "
                 "1, may follow it\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The SQ line, one line of bases with the running count at its right, and the end mark. The count
// 12 is dropped like the numbers in GenBank.
const std::string kEmblEnd =
    "SQ   Sequence 12 BP; 5 A; 3 C; 2 G; 2 T; 0 other;\n"
    "     gaattcaaac gt                                                      12\n"
    "//\n";

INSTANTIATE_TEST_SUITE_P(
    Embl, Reading,
    ::testing::Values(
        // "SQ" in the ID name, a DE line and a protein translation starts nothing.
        ReadCase{"SqOnlyOnItsOwnLine",
                 "ID   pSQ1; SV 1; circular; genomic DNA; STD; SYN; 12 BP.\n"
                 "DE   SQUID vector, SQ region\n"
                 "FT   CDS             1..12\n"
                 "FT                   /translation=\"MASQKLLE\"\n" +
                     kEmblEnd,
                 "pSQ1 circular gaattcaaacgt\n"},
        ReadCase{"BlankLinesBetweenEntriesAndCrLf",
                 "ID   e1; SV 1; linear; DNA; STD; SYN; 4 BP.\r\n" + std::string("SQ   x\r\n") +
                     "     acgt 4\r\n//\r\n\r\n\r\nID   e2; SV 1; linear; DNA; STD; SYN; 2 BP.\r\n"
                     "SQ   y\r\n     gg 2\r\n//\r\n\r\n",
                 "e1 acgt\ne2 gg\n"},
        ReadCase{"ContigRecord",
                 "ID   eC; SV 1; linear; DNA; CON; SYN; 500 BP.\nCO   join(A:1..500)\n//\n",
                 "refused: eC: has no sequence (a CONTIG record)\n"},
        ReadCase{"NoEnd", "ID   e1; SV 1; linear; DNA; STD; SYN; 4 BP.\nSQ   x\n     acgt 4\n",
                 "failed: the record e1 (line 1) ends without '//'\n"},
        // Each field of the ID line from its place: a name is never the topology or the kind.
        ReadCase{"NameCircularOnALinearLine",
                 "ID   circular; SV 1; linear; genomic DNA; STD; SYN; 12 BP.\n" + kEmblEnd,
                 "circular gaattcaaacgt\n"},
        ReadCase{"NamePrt", "ID   PRT; SV 1; linear; genomic DNA; STD; SYN; 12 BP.\n" + kEmblEnd,
                 "PRT gaattcaaacgt\n"},
        ReadCase{"CircularInTheOldLayout",
                 "ID   eO standard; circular DNA; SYN; 12 BP.\n" + kEmblEnd,
                 "eO circular gaattcaaacgt\n"},
        ReadCase{"ProteinInTheOldLayout",
                 "ID   eP standard; PRT; 4 AA.\nSQ   Sequence 4 AA;\n     mkvl 4\n//\n",
                 "refused: eP: protein, not DNA (so its first line says)\n"},
        ReadCase{"IdLinePastTheBound",
                 "ID   e" + std::string(65536, 'n') + "; SV 1; circular; DNA; STD; SYN; 12 BP.\n" +
                     kEmblEnd,
                 "failed: line 1: an ID line longer than 65536 bytes\n"},
        // The bases against the ID line's and the SQ line's counts and the number that ends
        // each line.
        ReadCase{"FewerBasesThanTheIdLineSays",
                 "ID   e1; SV 1; linear; DNA; STD; SYN; 13 BP.\n" + kEmblEnd,
                 "refused: e1 (line 1): the ID line says 13 BP, but the record has 12 bases: not "
                 "mapped\n"},
        ReadCase{
            "FewerBasesThanTheSqLineSays",
            "ID   e1; SV 1; linear; DNA; STD; SYN; 4 BP.\nXX\nSQ   Sequence 5 BP; 1 A;\n"
            "     acgt 4\n//\n",
            "refused: e1 (line 1): the SQ line (line 3) says 5 BP, but the record has 4 bases: "
            "not mapped\n"},
        ReadCase{"ALineOfBasesMissing",
                 "ID   e1; SV 1; linear; DNA; STD; SYN; 20 BP.\nSQ   Sequence 20 BP;\n"
                 "     aaaaaaaaaa 10\n     cccccccccc 30\n//\n"
                 "ID   e2; SV 1; linear; DNA; STD; SYN; 2 BP.\nSQ   y\n     gg 2\n//\n",
                 "refused: line 4: this line's last base is base 20 of e1 (line 1), but the line "
                 "is numbered 30: not mapped\ne2 gg\n"},
        ReadCase{"FastaAfterARecord",
                 "ID   e1; SV 1; linear; DNA; STD; SYN; 4 BP.\nSQ   x\n     acgt 4\n//\n>e2\nAC\n",
                 "e1 acgt\nfailed: line 5: '>e2' after the record e1 (line 1): only blank lines or "
                 "the next record's ID line, at column 1, may follow it\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Plain bases carry no name, so the record is called after the file, here "in". With no header to
// show the layout, one '-' is enough for the whole file to be unread; in FASTA the same character
// is an error at its line.
INSTANTIATE_TEST_SUITE_P(
    Plain, Reading,
    ::testing::Values(ReadCase{"BasesAndNumbers", "1 gaattc 6\n7 ACGT\n", "in gaattcACGT\n"},
                      ReadCase{"OtherCharacters", "ACGT-ACGT\n",
                               "unread: not a sequence file (FASTA, FASTQ, GenBank, EMBL or "
                               "plain bases)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

const std::string kScattered = testing::ScatteredBases(20000);
const std::string kTwoRecords = ">one\nGAATTC\n>two\n" + kScattered + "\n";
const std::string kTwoRecordsGzipped = testing::GzipText(kTwoRecords);

INSTANTIATE_TEST_SUITE_P(
    Compressed, Reading,
    ::testing::Values(
        ReadCase{"Gzip", kTwoRecordsGzipped, "one GAATTC\ntwo " + kScattered + "\n"},
        ReadCase{"GzipMembersJoined", testing::GzipText(">a\nAC") + testing::GzipText("GT\n"),
                 "a ACGT\n"},
        ReadCase{"GzipPaddedWithZeros", kTwoRecordsGzipped + std::string(512, '\0'),
                 "one GAATTC\ntwo " + kScattered + "\n"},
        // The record the cut falls in gives nothing; the one before it stands.
        ReadCase{"GzipCutShort", kTwoRecordsGzipped.substr(0, kTwoRecordsGzipped.size() * 3 / 4),
                 "one GAATTC\nfailed: the gzip file is cut short\n"},
        ReadCase{"GzipWithGarbageAfterIt", kTwoRecordsGzipped + "garbage",
                 "one GAATTC\nfailed: the gzip file is damaged\n"},
        // The text's rules hold for the text a compressed file holds.
        ReadCase{"GzipCtrlZInside", testing::GzipText(">a\nAC\x1aGT\n"),
                 "unread: line 2: binary data (Ctrl-Z before the end): not a sequence file\n"},
        ReadCase{"GzipCtrlZLast", testing::GzipText(">a\nACGT\n\x1a"), "a ACGT\n"},
        ReadCase{"Bzip2CtrlZInside", testing::Bzip2Text(">a\nACGT\n\x1a\n>b\nGT\n"),
                 "unread: line 3: binary data (Ctrl-Z before the end): not a sequence file\n"},
        ReadCase{"Bzip2CtrlZLast", testing::Bzip2Text(">a\nACGT\n\x1a"), "a ACGT\n"},
        ReadCase{"Bzip2", testing::ReadFile(ENZSPLIT_FIXTURES "/sequences/editor.gb.bz2"),
                 "pTiny circular "
                 "aattcaaaaa"
                 "gacgcaaaaa"
                 "aaaaaaaaag"
                 "\n"},
        ReadCase{"Xz", testing::XzText(kTwoRecords), "one GAATTC\ntwo " + kScattered + "\n"},
        ReadCase{"Zstd", testing::ZstdText(kTwoRecords), "one GAATTC\ntwo " + kScattered + "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enzsplit
