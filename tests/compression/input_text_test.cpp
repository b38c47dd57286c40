// An input's text whatever its compression: each compression's files as its own tool writes
// them, joined as `cat a b` joins them, padded with zeros, cut short, or followed by garbage.
#include "compression/input_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "tests/support/compressed_text.h"
#include "tests/support/memory_file_system.h"

namespace enzsplit {
namespace {

// Files whose reads may be made in another thread: only while the test makes no other call.
class ReadAheadFiles final : public MemoryFileSystem {
 public:
  bool ReadsInAnyThread() const override { return true; }
};

// What reading `file` whole gives: its text, then "|cut short" or "|damaged" where it fails;
// `ahead`: decompressed in a thread of its own.
std::string TextOf(const std::string& file, Compression& compression, bool ahead = false) {
  ReadAheadFiles threaded;
  MemoryFileSystem plain;
  MemoryFileSystem& files = ahead ? threaded : plain;
  files.SetFile("in", file);
  InputText input(files, files.OpenForReading("in"));
  EXPECT_EQ(input.Start(), 0);
  compression = input.compression();
  std::string text;
  char buffer[4096];
  for (;;) {
    const long n = input.Read(buffer, sizeof buffer);
    if (n == 0) return text;
    if (n < 0) {
      EXPECT_EQ(errno, EBADMSG);
      return text + (input.damage() == Damage::CutShort ? "|cut short" : "|damaged");
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

struct Compressor {
  const char* name;
  Compression compression;
  std::string (*compress)(const std::string&);
};

class EveryCompression : public ::testing::TestWithParam<Compressor> {};

TEST_P(EveryCompression, ReadsTheTextAsItsToolWouldGiveIt) {
  const Compressor& c = GetParam();
  const std::string text = ">two\n" + testing::ScatteredBases(20000) + "\n";
  const std::string whole = c.compress(text);
  struct Case {
    const char* what;
    std::string file;
    std::string read;
  } cases[] = {
      {"whole", whole, text},
      {"two joined", c.compress(">a\nAC") + c.compress("GT\n"), ">a\nACGT\n"},
      {"zeros after it", whole + std::string(512, '\0'), text},
      // Long enough for a header: a shorter tail could only be said to be cut short.
      {"garbage after it", whole + std::string(64, 'g'), text + "|damaged"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Compression compression = Compression::None;
    EXPECT_EQ(TextOf(k.file, compression), k.read);
    EXPECT_EQ(compression, c.compression);
  }
  // A file cut short gives some of the text before the cut, never the text as if whole.
  Compression compression = Compression::None;
  const std::string cut = TextOf(whole.substr(0, whole.size() * 3 / 4), compression);
  ASSERT_TRUE(cut.ends_with("|cut short")) << cut.substr(cut.size() - 20);
  EXPECT_TRUE(text.starts_with(cut.substr(0, cut.size() - 10)));
}

// Decompressed ahead in a thread, the text is the same, and a fault is told after the text
// before it, as the same word (reads of other sizes may hand out a few bytes more or less of a
// stream cut short).
TEST_P(EveryCompression, ReadAheadInAThreadGivesTheSameTextAndFaults) {
  const Compressor& c = GetParam();
  const std::string text = ">two\n" + testing::ScatteredBases(300000) + "\n";
  const std::string whole = c.compress(text);
  for (const std::string& file :
       {whole, c.compress(">a\nAC") + c.compress("GT\n"), whole + std::string(64, 'g'),
        whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 1)}) {
    Compression compression = Compression::None;
    const std::string inPlace = TextOf(file, compression);
    const std::string ahead = TextOf(file, compression, true);
    const std::size_t fault = ahead.find('|');
    EXPECT_EQ(fault == std::string::npos, inPlace.find('|') == std::string::npos);
    if (fault == std::string::npos) {
      EXPECT_TRUE(ahead == inPlace);
      continue;
    }
    EXPECT_EQ(ahead.substr(fault), inPlace.substr(inPlace.find('|')));
    EXPECT_TRUE(text.starts_with(ahead.substr(0, fault)) ||
                (">a\nACGT\n" + text).starts_with(ahead.substr(0, fault)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Compressed, EveryCompression,
    ::testing::Values(Compressor{"Gzip", Compression::Gzip, testing::GzipText},
                      Compressor{"Bzip2", Compression::Bzip2, testing::Bzip2Text},
                      Compressor{"Xz", Compression::Xz, testing::XzText},
                      Compressor{"Zstd", Compression::Zstd, testing::ZstdText}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputText, TextThatIsNotCompressedIsReadAsItIs) {
  Compression compression = Compression::Gzip;
  EXPECT_EQ(TextOf(">a\nACGT\n", compression), ">a\nACGT\n");
  EXPECT_EQ(compression, Compression::None);
}

}  // namespace
}  // namespace enzsplit
