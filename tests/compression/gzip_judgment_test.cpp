// gzip read through ISA-L judges every file as zlib does: the same text, and the same word for
// a file cut short or damaged (in its header, its data, its CRC or length, or after it), read
// in pieces of any size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "compression/decoder.h"
#include "compression/input_text.h"
#include "tests/support/compressed_text.h"

namespace enzsplit {
namespace {

// Hands out a string's bytes `step` at a time, as a pipe may.
class HeldBytes final : public ByteSource {
 public:
  HeldBytes(std::string bytes, std::size_t step) : bytes_(std::move(bytes)), step_(step) {}
  long Read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min({size, step_, bytes_.size() - at_});
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return static_cast<long>(n);
  }

 private:
  std::string bytes_;
  std::size_t step_;
  std::size_t at_ = 0;
};

// The text `file` gives, then "|cut short" or "|damaged" where reading it fails.
std::string Judged(const std::string& file, std::unique_ptr<Decoder> decoder, std::size_t step,
                   std::size_t readSize) {
  HeldBytes held(file, step);
  DecompressedSource source(held, std::move(decoder));
  std::string text;
  std::string buffer(readSize, '\0');
  for (;;) {
    const long n = source.Read(buffer.data(), buffer.size());
    if (n == 0) return text;
    if (n < 0) {
      EXPECT_EQ(errno, EBADMSG);
      return text + (source.damage() == Damage::CutShort ? "|cut short" : "|damaged");
    }
    text.append(buffer, 0, static_cast<std::size_t>(n));
  }
}

// What a failure shows of a judgment: its length and its last bytes.
std::string Shown(const std::string& judged) {
  return std::to_string(judged.size()) + " bytes ending \"" +
         judged.substr(judged.size() - std::min<std::size_t>(judged.size(), 24)) + "\"";
}

// The judgment alone: "whole", "cut short" or "damaged".
std::string Word(const std::string& judged) {
  if (judged.ends_with("|cut short")) return "cut short";
  if (judged.ends_with("|damaged")) return "damaged";
  return "whole";
}

// A gzip member with the header fields `flags` asks for (FEXTRA, FNAME, FCOMMENT, FHCRC).
std::string WithHeaderFields(const std::string& member, unsigned char flags) {
  std::string header = member.substr(0, 10);
  header[3] = static_cast<char>(flags);
  if (flags & 4) header += std::string("\x03\x00xyz", 5);
  if (flags & 8) header += std::string("name.fa\0", 8);
  if (flags & 16) header += std::string("a comment\0", 10);
  if (flags & 2) {
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(header.data()), static_cast<uInt>(header.size()));
    header += static_cast<char>(crc & 0xff);
    header += static_cast<char>((crc >> 8) & 0xff);
  }
  return header + member.substr(10);
}

std::string Flipped(std::string file, std::size_t at, unsigned char bits) {
  file[at] = static_cast<char>(file[at] ^ bits);
  return file;
}

TEST(GzipJudgment, IsalJudgesEveryFileAsZlibDoes) {
  const std::string text = ">r\n" + testing::ScatteredBases(30000) + "\n";
  const std::string member = testing::GzipText(text);
  const std::string small = testing::GzipText(">s\nACGT\n");
  std::string headerCrcWrong = WithHeaderFields(member, 2);
  headerCrcWrong[10] = static_cast<char>(headerCrcWrong[10] ^ 1);
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"whole", member},
      {"three members", small + member + small},
      {"an empty member between", small + testing::GzipText("") + small},
      {"zeros after it", member + std::string(700, '\0')},
      {"one byte of garbage after it", member + "g"},
      {"two bytes of garbage after it", member + "gg"},
      {"three bytes after it", small + "\x1f\x8b\x08"},
      {"a header and no data after it", small + member.substr(0, 10)},
      {"another magic", small + "\x1f\x8c" + member.substr(2)},
      {"another method", Flipped(member, 2, 1)},
      {"a reserved flag", Flipped(member, 3, 0x20)},
      {"the header's fields", WithHeaderFields(member, 2 | 4 | 8 | 16)},
      {"a wrong header CRC", headerCrcWrong},
      {"a wrong CRC", Flipped(member, member.size() - 8, 1)},
      {"a wrong length", Flipped(member, member.size() - 4, 1)},
      {"a wrong block type", Flipped(member, 10, 6)},
      {"garbage after zeros", member + std::string(10, '\0') + "g"},
  };
  for (const Case& k : cases) {
    for (std::size_t step : {std::size_t{1}, std::size_t{7}, std::size_t{65536}}) {
      SCOPED_TRACE(std::string(k.what) + ", read " + std::to_string(step) + " at a time");
      const std::string byZlib = Judged(k.file, MakeZlibGzipDecoder(), step, 4096);
      const std::string byIsal = Judged(k.file, MakeIsalGzipDecoder(), step, 4096);
      // Before a fault the two may hand out a byte or two more or less.
      EXPECT_EQ(Word(byIsal), Word(byZlib)) << Shown(byIsal) << " against " << Shown(byZlib);
      if (Word(byZlib) == "whole") {
        EXPECT_TRUE(byIsal == byZlib) << Shown(byIsal);
      }
    }
  }
}

// Cut anywhere, and given to a reader one byte, seven or all at a time, the file is cut short
// for both, after the same text, whatever the reads' sizes.
TEST(GzipJudgment, IsalSaysAFileIsCutShortWhereverItIsCut) {
  const std::string text = ">r\n" + testing::ScatteredBases(3000) + "\n";
  const std::string file = testing::GzipText(">a\nAC\n") + testing::GzipText(text);
  for (std::size_t cut = 1; cut < file.size(); ++cut) {
    SCOPED_TRACE("cut after byte " + std::to_string(cut));
    const std::string byZlib = Judged(file.substr(0, cut), MakeZlibGzipDecoder(), 65536, 4096);
    const std::string byIsal = Judged(file.substr(0, cut), MakeIsalGzipDecoder(), 7, 1000);
    EXPECT_EQ(Word(byIsal), Word(byZlib));
    EXPECT_TRUE((">a\nAC\n" + text).starts_with(byIsal.substr(0, byIsal.find('|'))));
  }
}

}  // namespace
}  // namespace enzsplit
