// The read-ahead thread hands over a source's bytes as they are, whatever the sizes of its
// buffers and of the reads on either side; a failure after the bytes before it, with its errno;
// and it ends when the reader stops early, however much the source still has.
#include "compression/read_ahead_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

namespace enzsplit {
namespace {

// Bytes handed out `step` at a time, then a failure with `error` (or the end, when 0); after the
// failure, or past `limit` reads, any read fails the test.
class PiecesThenEnd final : public ByteSource {
 public:
  PiecesThenEnd(std::string bytes, std::size_t step, int error = 0)
      : bytes_(std::move(bytes)), step_(step), error_(error) {}
  long Read(char* buffer, std::size_t size) override {
    ++reads_;
    EXPECT_FALSE(failed_) << "read again after its failure";
    const std::size_t n = std::min({size, step_, bytes_.size() - at_});
    if (n == 0 && error_ != 0) {
      failed_ = true;
      errno = error_;
      return -1;
    }
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return static_cast<long>(n);
  }
  int reads() const { return reads_; }

 private:
  std::string bytes_;
  std::size_t step_;
  int error_;
  std::size_t at_ = 0;
  bool failed_ = false;
  std::atomic<int> reads_ = 0;
};

// What reading `source` whole `step` bytes at a time gives, then "|" and the errno's name.
std::string ReadWhole(ByteSource& source, std::size_t step) {
  std::string text;
  std::string buffer(step, '\0');
  for (;;) {
    const long n = source.Read(buffer.data(), step);
    if (n == 0) return text;
    if (n < 0) return text + "|" + strerrorname_np(errno);
    text.append(buffer, 0, static_cast<std::size_t>(n));
  }
}

std::string Counted(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<char>('a' + k % 23);
  return bytes;
}

TEST(ReadAheadSource, HandsOverEveryByteWhateverTheSizes) {
  const std::string bytes = Counted(30011);
  struct Sizes {
    std::size_t innerStep, bufferSize, buffers, readStep;
  } table[] = {
      {1, 1, 1, 1},
      {3, 1, 2, 7},
      {7, 5, 1, 3},
      {4096, 4096, 3, 1},
      {65536, 1000, 2, 100000},
      {30011, 1 << 20, 3, 65536},
      {13, 1 << 20, 3, 999},
  };
  for (const Sizes& s : table) {
    SCOPED_TRACE(std::to_string(s.innerStep) + " " + std::to_string(s.bufferSize) + "x" +
                 std::to_string(s.buffers) + " " + std::to_string(s.readStep));
    PiecesThenEnd inner(bytes, s.innerStep);
    ReadAheadSource ahead(inner, s.bufferSize, s.buffers);
    EXPECT_TRUE(ReadWhole(ahead, s.readStep) == bytes);
    EXPECT_EQ(ahead.Read(nullptr, 0), 0);  // the end, again
  }
  PiecesThenEnd empty("", 1);
  ReadAheadSource ahead(empty, 16, 2);
  EXPECT_EQ(ReadWhole(ahead, 5), "");
}

TEST(ReadAheadSource, GivesAFailureAfterTheBytesBeforeIt) {
  for (std::size_t bufferSize : {std::size_t{1}, std::size_t{10}, std::size_t{4096}}) {
    SCOPED_TRACE(bufferSize);
    PiecesThenEnd inner(Counted(10000), 7, EIO);
    ReadAheadSource ahead(inner, bufferSize, 2);
    EXPECT_EQ(ReadWhole(ahead, 3), Counted(10000) + "|EIO");
    char byte;
    errno = 0;
    EXPECT_EQ(ahead.Read(&byte, 1), -1);
    EXPECT_EQ(errno, EIO);
  }
}

// A source that never ends: the reader takes a little and stops; the thread is ended without
// another read of the source once it has been told (it may finish the read it is in).
class Endless final : public ByteSource {
 public:
  long Read(char* buffer, std::size_t size) override {
    std::memset(buffer, 'n', size);
    ++reads_;
    return static_cast<long>(size);
  }
  std::atomic<int> reads_ = 0;
};

TEST(ReadAheadSource, EndsWhenTheReaderStopsEarly) {
  for (std::size_t buffers : {std::size_t{1}, std::size_t{3}}) {
    Endless inner;
    {
      ReadAheadSource ahead(inner, 64, buffers);
      char some[100];
      EXPECT_EQ(ahead.Read(some, sizeof some), 64);
      EXPECT_EQ(ahead.Read(some, 10), 10);
    }  // ends the thread, which waits for a buffer to be handed back
    const int reads = inner.reads_;
    EXPECT_LE(reads, static_cast<int>(buffers + 2));
    Endless never;
    ReadAheadSource ahead(never, 64, buffers);
    ahead.Stop();
    char byte;
    const long n = ahead.Read(&byte, 1);  // what was read ahead, or nothing more
    EXPECT_TRUE(n == 1 || (n == -1 && errno == ECANCELED)) << n;
  }
}

}  // namespace
}  // namespace enzsplit
