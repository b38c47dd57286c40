// The front door: what every input is taken for from its first bytes, one table for all the
// kinds, and the door itself, which looks at them once however the input hands them over.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "compression/opened_input.h"
#include "tests/support/catalogue_builder.h"
#include "tests/support/compressed_text.h"
#include "tests/support/memory_file_system.h"

namespace enzsplit {
namespace {

using testing::EnzymeLine;

struct KindCase {
  const char* name;
  std::string text;
  InputKind kind;
  long line = 0;  // Binary: where
  LineReader::NotText notText = LineReader::NotText::NulByte;
  bool namesToo = false;
};

void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

class KindOfText : public ::testing::TestWithParam<KindCase> {};

TEST_P(KindOfText, IsToldFromItsFirstBytes) {
  const KindCase& c = GetParam();
  const InputFormat format = FormatOfText(c.text);
  EXPECT_EQ(KindName(format.kind), KindName(c.kind));
  EXPECT_EQ(format.namesToo, c.namesToo);
  if (c.kind == InputKind::Binary) {
    EXPECT_EQ(format.line, c.line);
    EXPECT_EQ(NotTextReason(format.notText), NotTextReason(c.notText));
  }
}

const std::string kCatalogue =
    EnzymeLine("EcoR1", "G/AATTC") + "\r\n" + EnzymeLine("Hinc2", "GTQ/PAC") + "\r\n";

INSTANTIATE_TEST_SUITE_P(
    Layouts, KindOfText,
    ::testing::Values(
        KindCase{"Fasta", ">s one\nACGT\n", InputKind::Fasta},
        KindCase{"FastaAfterAByteOrderMarkAndBlankLines", "\xEF\xBB\xBF\n \r\n>s\nAC\n",
                 InputKind::Fasta},
        KindCase{"Fastq", "@r\nAC\n+\nII\n", InputKind::Fastq},
        KindCase{"GenBank", "LOCUS       pX   12 bp    DNA     circular\n", InputKind::GenBank},
        KindCase{"NcbiReleaseHeader",
                 "GBSYN1.SEQ          Genetic Sequence Data Bank\n\nLOCUS       pX  12 bp\n",
                 InputKind::GenBank},
        KindCase{"Embl", "ID   pX; SV 1; circular; DNA; SYN; 12 BP.\n", InputKind::Embl},
        KindCase{"PlainBases", "acgtacgtac gtacgtNNRY\nACGTACGTACGTACGTACGTACGTACGTACGT\n",
                 InputKind::PlainBases},
        KindCase{"NamesOfBaseLettersAlone", "Sma1\nDra1\n", InputKind::PlainBases, 0,
                 LineReader::NotText::NulByte, true},
        KindCase{"NumberedPlainBases", "        1 acgtacgtac gtacgt\n", InputKind::PlainBases},
        // The plain reader refuses a protein's letters in its own words.
        KindCase{"PlainProtein", "MKVLAAGIEFQRSTWMKVLAAGIEFQRSTW\n", InputKind::PlainBases},
        KindCase{"Withrefm", "REBASE version 612   withrefm.612\n\n<1>AatII\n",
                 InputKind::Withrefm},
        KindCase{"WithrefmWithoutItsHeader", "\n<1>AatII\n<2>\n<3>GACGT^C\n", InputKind::Withrefm},
        KindCase{"EmbossPattern", "# REBASE patterns\n#\nAciI\tCCGC\t4\t2\t0\t1\t3\t0\t0\n",
                 InputKind::EmbossPattern},
        // A pattern line its reader refuses at its line, not taken for another layout.
        KindCase{"EmbossPatternOfABrokenLine",
                 "# patterns\nEcoRI\tGAATTC\t6\t2\t0\t1\t5\t0\t0\nBamHI GGATCC six\n",
                 InputKind::EmbossPattern},
        // Words after comments are no pattern, nor records ended by "//", nor lines that begin
        // with a small letter and a blank: a script, HMMER's report, a MAF file.
        KindCase{"ScriptOfWords", "#!/usr/bin/env python\nRun a set of tests\n", InputKind::Text},
        KindCase{"ReportOfRecords", "# hmmscan\nQuery: x\nScores\n//\n", InputKind::Text},
        KindCase{"ValuesInColumns",
                 "_entry.id               mmcif_pdbx.dic\n_entry.name             x.y z\n",
                 InputKind::Text},
        KindCase{"AlignmentOfLetterLines", "##maf version=1\na score=1\ns mm9.chr10 3 C\n",
                 InputKind::Text},
        KindCase{"EmbossHeaderOverOtherLines", "# REBASE, for EMBOSS\n<html>\n",
                 InputKind::EmbossPattern},
        KindCase{"EmbossReference", "# REBASE references\nAciI\n\n\n\n\nNR\n0\n//\n",
                 InputKind::EmbossReference},
        KindCase{"EmbossSuppliers", "# REBASE suppliers\n#\nB Example One\nN Example Two\n",
                 InputKind::EmbossSuppliers},
        KindCase{"Catalogue", kCatalogue, InputKind::Catalogue},
        KindCase{"CatalogueWithAComment", "# our freezer\r\n" + kCatalogue, InputKind::Catalogue},
        // Names and sites of base letters alone, and no slash: still a catalogue's lines.
        KindCase{"CatalogueOfBaseLetters", EnzymeLine("AccB7", "CCANNNNNTGG") + "\r\n",
                 InputKind::Catalogue},
        KindCase{"NameList", "EcoR1\nBamHI-HF\nKpn I\n", InputKind::NameList},
        KindCase{"NameListWithComments", "# The freezer\nEcoR1   # blunt\n\nPstI\n",
                 InputKind::NameList},
        KindCase{"CommentsAlone", "# nothing yet\n#\n", InputKind::Text},
        KindCase{"Json", "{\"json\": 1}\n", InputKind::Text},
        KindCase{"Prose", "not an option but a file\n", InputKind::Text},
        // Comments over another program's table are not EMBOSS's (FASTA's -m 8 output).
        KindCase{"CommentedTableOfAnotherProgram",
                 "# fasta36 -m 8CB\n# Fields: query id, subject id\npGT875\tGT8.7\t100.00\t657\n",
                 InputKind::Text},
        // A FASTA file with a comment before its header is none of FASTA's files.
        KindCase{"CommentBeforeAFastaHeader", "# comments in it\n>gi|1\nMENL\n", InputKind::Text},
        // Most lines a catalogue's, not one by chance.
        KindCase{"ALineOfACatalogueByChance",
                 "Some prose with a column\nName                    Value\nand more prose\n",
                 InputKind::Text},
        // A line longer than what is looked at is seen as such.
        KindCase{"EndlessLine", "h\n" + std::string(70000, '='), InputKind::Text}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Edges, KindOfText,
    ::testing::Values(
        KindCase{"Empty", "", InputKind::Empty},
        KindCase{"BlankLines", "\n \r\n\t\n", InputKind::Empty},
        KindCase{"CtrlZAlone", "\x1a", InputKind::Empty},
        KindCase{"Png", std::string("\x89PNG\r\n\x1a\n\0\0", 10), InputKind::Binary, 3},
        KindCase{"NulInACatalogue", kCatalogue + std::string("Bad\0", 4), InputKind::Binary, 3},
        // Nothing after the Ctrl-Z that ends a catalogue's data is read.
        KindCase{"NulAfterACatalogue", kCatalogue + std::string("\x1a\0\0", 3),
                 InputKind::Catalogue},
        KindCase{"NulAfterAFastaFile", std::string(">s\nAC\n\x1a\0", 8), InputKind::Binary, 3},
        KindCase{"CtrlZLastInAFastaFile", ">s\nAC\n\x1a", InputKind::Fasta},
        KindCase{"CtrlZInsideAFastaFile", ">s\nAC\x1aGT\n", InputKind::Binary, 2,
                 LineReader::NotText::CtrlZ},
        KindCase{"CtrlZInsideAWithrefmFile", "REBASE\n<1>AatII\n\x1a<2>\n", InputKind::Binary, 3,
                 LineReader::NotText::CtrlZ},
        // A catalogue's and a names list's readers judge a Ctrl-Z themselves (the one ends the
        // data there, the other refuses it in the same words).
        KindCase{"CtrlZInsideACatalogue", kCatalogue + "\x1aMore\r\n", InputKind::Catalogue},
        KindCase{"CtrlZInsideANameList", "EcoR1\nHinc2\x1aPstI\n", InputKind::NameList}),
    [](const auto& info) { return std::string(info.param.name); });

// The door looks at the text once, however the input hands it over: whole, a byte a read (a
// pipe may), and compressed in each of the four ways.
TEST(FrontDoor, TellsTheKindAndTheCompressionOfWhatItOpens) {
  const std::string genbank =
      "LOCUS       pX   12 bp    DNA     circular\nORIGIN\n        1 gaattcaaac gt\n//\n";
  struct Case {
    std::string file;
    Compression compression;
  } cases[] = {{genbank, Compression::None},
               {testing::GzipText(genbank), Compression::Gzip},
               {testing::Bzip2Text(genbank), Compression::Bzip2},
               {testing::XzText(genbank), Compression::Xz},
               {testing::ZstdText(genbank), Compression::Zstd}};
  for (const Case& c : cases) {
    for (std::size_t limit : {0, 1}) {
      MemoryFileSystem files;
      files.AddFifo("/dev/stdin", c.file);
      files.SetReadLimit(limit);
      OpenedInput input = OpenInputFile(files, "-");
      ASSERT_TRUE(input) << CompressionName(c.compression);
      EXPECT_EQ(KindName(input.format.kind), KindName(InputKind::GenBank));
      EXPECT_EQ(input.format.compression, c.compression);
      // What was looked at is read again: the text from its start.
      std::string text(genbank.size() + 1, '\0');
      std::size_t got = 0;
      for (long n; (n = input.text->Read(text.data() + got, text.size() - got)) > 0;) {
        got += static_cast<std::size_t>(n);
      }
      EXPECT_EQ(text.substr(0, got), genbank) << CompressionName(c.compression);
    }
  }
}

TEST(FrontDoor, SaysWhyWhatItCannotOpenOrStartIsNotRead) {
  MemoryFileSystem files;
  EXPECT_EQ(OpenInputFile(files, "absent").failure.errorNumber, ENOENT);
  // Its header alone: not one byte of text comes out.
  files.SetFile("cut.gz", testing::GzipText("ACGT\n").substr(0, 10));
  const OpenedInput cut = OpenInputFile(files, "cut.gz");
  EXPECT_FALSE(cut);
  EXPECT_EQ(cut.failure.problem, ": the gzip file is cut short");
}

// Every text input's lines come through the door: a compressed list is read as its text, and
// binary data in the first bytes stops the reading before any line, at its line.
TEST(FrontDoor, HandsOutTheLinesOfTheTextItOpened) {
  MemoryFileSystem files;
  files.SetFile("list.xz", testing::XzText("EcoR1\r\nPstI\n"));
  files.SetFile("nul", std::string("EcoR1\nPs\0tI\n", 12));
  std::string lines;
  const LineVisit visit = [&](const LineReader&, std::string_view line) {
    lines += std::string(line) + "|";
    return true;
  };
  EXPECT_FALSE(ReadInputLines(files, "list.xz", visit));
  EXPECT_EQ(lines, "EcoR1|PstI|");
  lines.clear();
  const InputFailure failure = ReadInputLines(files, "nul", visit);
  EXPECT_TRUE(failure.notText);
  EXPECT_EQ(failure.line, 2);
  EXPECT_EQ(lines, "");
  EXPECT_EQ(files.OpenCount(), 0);
}

}  // namespace
}  // namespace enzsplit
