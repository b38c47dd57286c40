/*
 * Feeds byte strings to LineReader and compares the lines, their numbers and the status that ends
 * the reading with tables of expected results. The three parameterised suites share one pattern: a
 * case holds the bytes and the outcome, and the test body repeats the reading with different read
 * sizes, so that a result depending on where a read was cut shows up. The first two suites call
 * Next on a file in memory; the third joins the pieces of NextPiece, from a trickling source or
 * from bytes held whole.
 */
#include "text/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/memory_file_system.h"

namespace enzsplit {
namespace {

struct ReadLine {
  long number;
  std::string text;  // as kept: the first 255 characters
  // Counts the bytes before any cut and without the line end: 1 for "a\r\n", 300 for a line kept
  // as 255.
  std::size_t fullLength;
  bool ended;  // it ended with a line end

  // Compares all four fields, so one EXPECT_EQ on the vectors checks text, number, length and line
  // end together.
  friend bool operator==(const ReadLine&, const ReadLine&) = default;
  // GoogleTest prints a mismatch through this. It gives sizes in place of the text, so the
  // 300-byte line appears as "1:255/300 ended".
  friend std::ostream& operator<<(std::ostream& out, const ReadLine& line) {
    return out << line.number << ":" << line.text.size() << "/" << line.fullLength
               << (line.ended ? " ended" : " open");
  }
};

struct ReaderCase {
  const char* name;
  std::string bytes;
  std::vector<ReadLine> lines;
  bool endedAtCtrlZ;
};

class LineReading : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(LineReading, GivesEachLineWithItsNumberFullLengthAndEnd) {
  // Reads of 3 bytes, so line ends and CR LF pairs straddle the refills.
  for (std::size_t readLimit : {0, 3}) {
    MemoryFileSystem files;
    files.SetFile("source", GetParam().bytes);
    files.SetReadLimit(readLimit);
    SourceReader source(files);
    ASSERT_TRUE(source.Open("source"));
    LineReader reader(source);
    ReadBuffer buffer;
    std::vector<ReadLine> lines;
    LineReader::Status status;
    // Next clears the buffer at each call, so the text is copied into a string of its own before
    // the next one.
    while ((status = reader.Next(buffer)) == LineReader::Status::Line) {
      lines.push_back({reader.lineNumber(), std::string(buffer.view()), reader.fullLength(),
                       reader.lastLineEnded()});
    }
    // The loop also ends on Failed or Binary; this tells a true end of the data from a reading
    // that broke off.
    EXPECT_EQ(status, LineReader::Status::EndOfData);
    EXPECT_EQ(lines, GetParam().lines) << "reads of " << readLimit;
    EXPECT_EQ(reader.endedAtCtrlZ(), GetParam().endedAtCtrlZ);
    EXPECT_TRUE(source.Close());
  }
}

const std::string kLong(300, 'x');

// A Ctrl-Z ends the data here: in "ab", Ctrl-Z, "cd" the line "ab" comes out open, the next call
// gives EndOfData, and "cd" is never seen. The literals are split after \x1a because a hex escape
// takes every hex digit that follows, and c, d, a and b are such digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineReading,
    ::testing::Values(ReaderCase{"FinalLineWithoutALineEnd",
                                 "a\r\nbc",
                                 {{1, "a", 1, true}, {2, "bc", 2, false}},
                                 false},
                      ReaderCase{"FinalLineEndAddsNoLine", "a\r\n", {{1, "a", 1, true}}, false},
                      ReaderCase{"EmptyFile", "", {}, false},
                      ReaderCase{"OnlyALineEnd", "\n", {{1, "", 0, true}}, false},
                      ReaderCase{"LongLineKeeps255",
                                 kLong + "\nz",
                                 {{1, kLong.substr(0, 255), 300, true}, {2, "z", 1, false}},
                                 false},
                      ReaderCase{"CtrlZInsideALine",
                                 "ab\x1a"
                                 "cd\r\n",
                                 {{1, "ab", 2, false}},
                                 true},
                      ReaderCase{"CtrlZAfterALineEnd",
                                 "ab\r\n\x1a"
                                 "cd",
                                 {{1, "ab", 2, true}},
                                 true},
                      ReaderCase{"CtrlZFirst",
                                 "\x1a"
                                 "ab",
                                 {},
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// A reader given a longest line judges the text as it reads: the line where it stops is the one
// with a NUL byte or with more bytes than the longest, however the reads cut the bytes.
struct JudgedCase {
  const char* name;
  std::string bytes;
  // Counted without the line end: "abcd\r\n" passes with 4, "abcde\n" does not.
  std::size_t longestLine;
  std::size_t linesBefore;  // read as lines before the reading stops
  LineReader::Status last;
  // Compared only when the reading stops with Binary, so its value has no effect in a case that
  // ends with EndOfData.
  LineReader::NotText notText;  // with Binary
};

class TextJudging : public ::testing::TestWithParam<JudgedCase> {};

// A refused line is not counted in `lines`, even when part of it was already read. In
// "ab\ncd\0e\n" the second call to Next appends "cd", then meets the NUL byte and returns Binary,
// which leaves the count at 1.
TEST_P(TextJudging, StopsAtTheLineThatIsNotText) {
  for (std::size_t readLimit : {0, 1, 3}) {
    MemoryFileSystem files;
    files.SetFile("source", GetParam().bytes);
    files.SetReadLimit(readLimit);
    SourceReader source(files);
    ASSERT_TRUE(source.Open("source"));
    LineReader reader(source, GetParam().longestLine);
    ReadBuffer buffer;
    std::size_t lines = 0;
    LineReader::Status status;
    while ((status = reader.Next(buffer)) == LineReader::Status::Line) ++lines;
    EXPECT_EQ(lines, GetParam().linesBefore) << "reads of " << readLimit;
    EXPECT_EQ(status, GetParam().last) << "reads of " << readLimit;
    if (status == LineReader::Status::Binary) {
      EXPECT_EQ(reader.notText(), GetParam().notText);
      // The reader numbers a line when it starts it, so after one good line the refused one is
      // number 2.
      EXPECT_EQ(reader.lineNumber(), static_cast<long>(GetParam().linesBefore) + 1);
    }
  }
}

// The text with a NUL byte is given its length, 8, since a string built from the bare literal
// would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextJudging,
    ::testing::Values(JudgedCase{"LinesOfTheLongestLength", "abcd\r\nwxyz", 4, 2,
                                 LineReader::Status::EndOfData, LineReader::NotText::NulByte},
                      JudgedCase{"LineOneByteLonger", "ab\nabcde\nz\n", 4, 1,
                                 LineReader::Status::Binary, LineReader::NotText::LongLine},
                      JudgedCase{"NulByteInALine", std::string("ab\ncd\0e\n", 8), 10, 1,
                                 LineReader::Status::Binary, LineReader::NotText::NulByte}),
    [](const auto& info) { return std::string(info.param.name); });

// The same reader in pieces, as sequence files are read (a NUL byte and a Ctrl-Z before the end
// judged, lines of any length): the pieces of each line put together give the line, however
// the reads cut the bytes and whichever way they are held, and a line's first piece holds its
// first kLineStart bytes at least.
struct PiecesCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;  // "N:text" a line read whole
  LineReader::Status last;
  LineReader::NotText notText = LineReader::NotText::NulByte;  // with Binary
  long binaryLine = 0;
};

// Gives the bytes at most `limit` a read, as a pipe may.
class TrickleSource final : public ByteSource {
 public:
  // Keeps a view and no copy, so the bytes must outlive the source; here they belong to the test's
  // parameter.
  TrickleSource(std::string_view bytes, std::size_t limit) : bytes_(bytes), limit_(limit) {}
  long Read(char* buffer, std::size_t size) override {
    // The smallest of the room, the limit and what is left. With a limit of 3 and room enough, 7
    // bytes come as 3, 3, 1 and then 0, which means the end. A limit of 0 would look like the end
    // at once, so the limits used start at 1.
    const std::size_t n = std::min({size, limit_, bytes_.size()});
    std::memcpy(buffer, bytes_.data(), n);
    bytes_.remove_prefix(n);
    return static_cast<long>(n);
  }

 private:
  std::string_view bytes_;
  std::size_t limit_;
};

class PiecesReading : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(PiecesReading, PutTogetherGiveEachLineAndTheStop) {
  const PiecesCase& c = GetParam();
  MemoryFileSystem files;
  for (std::size_t limit : {1, 3, 70, 100000}) {
    for (bool held : {false, true}) {
      // Declared before the source that reads from it, so it is destroyed after it. The held runs
      // leave it unused, and the limit makes no difference to them.
      TrickleSource trickle(c.bytes, limit);
      SourceReader source(files);
      if (held) {
        source.OpenHeld(c.bytes);
      } else {
        source.OpenSource(trickle);
      }
      // With kAnyLength no line is refused for its length, and with CtrlZ::Binary a Ctrl-Z ends
      // the text only as its last byte; anywhere else it stops the reading as Binary.
      LineReader reader(source, LineReader::kAnyLength, LineReader::CtrlZ::Binary);
      std::vector<std::string> lines;
      std::string line;
      std::string_view piece;
      bool ended = false;
      LineReader::Status status;
      while ((status = reader.NextPiece(piece, ended)) == LineReader::Status::Line) {
        // An empty `line` marks the first piece. A piece that also ends its line may be shorter,
        // as "b" is in "b\r", so only an unfinished one is measured.
        if (line.empty() && !ended) {
          EXPECT_GE(piece.size(), LineReader::kLineStart) << "the first piece of a line";
        }
        // The piece is a view into the bytes read ahead, which the next call may refill, so it is
        // copied at once.
        line += piece;
        if (!ended) continue;
        lines.push_back(std::to_string(reader.lineNumber()) + ":" + line);
        // The reader adds up the length piece by piece, so it equals the joined line only once the
        // last piece is in.
        EXPECT_EQ(reader.fullLength(), line.size());
        // Also makes the next piece count as a first one. Text gathered before a Binary stop is
        // never pushed, so it is missing from `lines`.
        line.clear();
      }
      const std::string how = "reads of " + std::to_string(limit) + (held ? ", held" : "");
      EXPECT_EQ(lines, c.lines) << how;
      EXPECT_EQ(status, c.last) << how;
      if (status == LineReader::Status::Binary) {
        EXPECT_EQ(reader.notText(), c.notText) << how;
        EXPECT_EQ(reader.lineNumber(), c.binaryLine) << how;
      }
    }
  }
}

// At 70 bytes a read this line alone needs a thousand reads, so its pieces have to join across
// many refills.
const std::string kLongLine(70000, 'g');

INSTANTIATE_TEST_SUITE_P(
    Cases, PiecesReading,
    ::testing::Values(PiecesCase{"LineEndsOfEveryKind",
                                 "a\r\nb\rc\n\nd",
                                 {"1:a", "2:b", "3:c", "4:", "5:d"},
                                 LineReader::Status::EndOfData},
                      PiecesCase{"CrOnlyLinesLongerThanTheLineStart",
                                 std::string(100, 'a') + "\r" + std::string(100, 'b') + "\r",
                                 {"1:" + std::string(100, 'a'), "2:" + std::string(100, 'b')},
                                 LineReader::Status::EndOfData},
                      PiecesCase{"ALineOfAnyLength",
                                 "x\n" + kLongLine + "\ny",
                                 {"1:x", "2:" + kLongLine, "3:y"},
                                 LineReader::Status::EndOfData},
                      PiecesCase{"CtrlZTheLastByteEndsTheText",
                                 "ab\ncd\x1a",
                                 {"1:ab", "2:cd"},
                                 LineReader::Status::EndOfData},
                      PiecesCase{"CtrlZTheLastByteAfterALineEnd",
                                 "ab\r\n\x1a",
                                 {"1:ab"},
                                 LineReader::Status::EndOfData},
                      PiecesCase{"CtrlZBeforeTheEndIsBinary",
                                 "ab\n" + std::string(80, 'c') + "\x1a\n",
                                 {"1:ab"},
                                 LineReader::Status::Binary,
                                 LineReader::NotText::CtrlZ,
                                 2},
                      PiecesCase{"CtrlZStartingALine",
                                 "ab\n\x1a"
                                 "cd",
                                 {"1:ab"},
                                 LineReader::Status::Binary,
                                 LineReader::NotText::CtrlZ,
                                 2},
                      PiecesCase{"NulByte",
                                 std::string("ab\ncd\n\0", 7),
                                 {"1:ab", "2:cd"},
                                 LineReader::Status::Binary,
                                 LineReader::NotText::NulByte,
                                 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enzsplit
