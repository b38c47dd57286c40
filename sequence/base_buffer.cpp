#include "sequence/base_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace enzsplit {
namespace {

// What each byte is in a sequence line.
enum : std::uint8_t { kBase = 1, kSkipped = 2, kStar = 4, kOther = 8, kProteinOnly = 16 };

constexpr std::array<std::uint8_t, 256> MakeClasses() {
  std::array<std::uint8_t, 256> classes{};
  for (auto& c : classes) c = kOther;
  for (int c = 'A'; c <= 'Z'; ++c) classes[c] = classes[c + 32] = kBase;
  for (char c : std::string_view("EFIJLOPQZ")) classes[c] = classes[c + 32] = kBase | kProteinOnly;
  for (int c = '0'; c <= '9'; ++c) classes[c] = kSkipped;
  classes[' '] = classes['\t'] = classes['\v'] = classes['\f'] = kSkipped;
  classes['*'] = kStar;
  return classes;
}
constexpr std::array<std::uint8_t, 256> kClasses = MakeClasses();

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// How many of a record's first bases are looked at to tell a protein.
constexpr std::size_t kProteinLooked = 65536;

}  // namespace

BaseBuffer::~BaseBuffer() {
  std::free(data_);
}

std::size_t BaseBoundOfThisMachine() {
  const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return kMostBases;
  return std::min(kMostBases,
                  static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize) / 2);
}

bool BaseBuffer::Reserve(std::size_t size) {
  if (size <= capacity_) return true;
  std::size_t capacity = std::max(size, capacity_ + capacity_ / 2);
  capacity = std::max<std::size_t>(capacity, 65536);
  if (capacity >= kHugePage) capacity = (capacity + kHugePage - 1) / kHugePage * kHugePage;
  // A first large buffer starts on a huge page's bound, so that it can be given huge pages; a
  // buffer that grows is moved by realloc, which remaps a large block's pages, not copying them.
  char* grown = data_ == nullptr && capacity >= kHugePage
                    ? static_cast<char*>(std::aligned_alloc(kHugePage, capacity))
                    : static_cast<char*>(std::realloc(data_, capacity));
  if (grown == nullptr) return false;
  if (data_ == nullptr) populated_ = 0;
  // In huge pages where the system gives them on request: a genome's buffer is then filled with
  // a fault every 2 MiB rather than every 4 KiB.
  if (capacity >= kHugePage) ::madvise(grown, capacity, MADV_HUGEPAGE);
  data_ = grown;
  capacity_ = capacity;
  return true;
}

void BaseBuffer::Populate(std::size_t needed) {
#ifdef MADV_POPULATE_WRITE
  constexpr std::size_t kAhead = std::size_t{8} << 20;
  while (populate_ && populated_ < needed && populated_ < capacity_) {
    const std::size_t length = std::min(kAhead, capacity_ - populated_);
    if (::madvise(data_ + populated_, length, MADV_POPULATE_WRITE) != 0) {
      populate_ = false;  // an older system: the pages fault in as they are written
      return;
    }
    populated_ += length;
  }
#else
  (void)needed;
  populate_ = false;
#endif
}

void BaseBuffer::Expect(std::size_t bases) {
  Reserve(std::min(bases, bound_));
}

void BaseBuffer::Clear() {
  size_ = 0;
  closed_ = false;
  protein_ = false;
}

BaseBuffer::Added BaseBuffer::Append(std::string_view piece) {
  // An empty piece (a blank line, the end of a last line) may point nowhere, and the buffer may
  // not be there yet: neither is handed to memcpy.
  if (piece.empty()) return Added::Ok;
  if (size_ + piece.size() > capacity_ && !Reserve(size_ + piece.size())) {
    return size_ + piece.size() > bound_ ? Added::TooMany : Added::NoMemory;
  }
  if (size_ + piece.size() > populated_ && capacity_ >= kHugePage) Populate(size_ + piece.size());
  char* out = data_ + size_;
  std::size_t kept = 0;
  // The common piece, letters only: one pass the compiler turns into vector instructions, and
  // a copy.
  unsigned notLetters = 0;
  for (char c : piece) {
    notLetters |= static_cast<unsigned char>((static_cast<unsigned char>(c) | 0x20) - 'a') > 25;
  }
  if (notLetters == 0 && !closed_) {
    std::memcpy(out, piece.data(), piece.size());
    kept = piece.size();
  } else {
    // Every byte is copied and the count moves on for bases only: no branch a byte.
    std::uint8_t seen = 0;
    for (char c : piece) {
      const std::uint8_t kind = kClasses[static_cast<unsigned char>(c)];
      seen |= kind;
      out[kept] = c;
      kept += kind & kBase;
    }
    if (seen & (kStar | kOther)) {
      // The rare piece: find what is wrong, or a closing star.
      kept = 0;
      for (std::size_t k = 0; k < piece.size(); ++k) {
        const std::uint8_t kind = kClasses[static_cast<unsigned char>(piece[k])];
        if ((kind & kOther) || (kind & (kStar | kBase) && closed_)) {
          // A base after a star: the star was no closing one.
          offending_ = kind & kOther ? piece[k] : '*';
          offendingAt_ = k;
          return Added::NotABase;
        }
        if (kind & kStar) closed_ = true;
        if (kind & kBase) out[kept++] = piece[k];
      }
    } else if (closed_ && kept > 0) {
      offending_ = '*';
      offendingAt_ = 0;
      return Added::NotABase;
    }
  }
  // A protein is told by its first letters: only they are looked at, so a genome is not read
  // twice.
  if (size_ < kProteinLooked) {
    const std::size_t looked = std::min(kept, kProteinLooked - size_);
    for (std::size_t k = 0; k < looked; ++k) {
      if (kClasses[static_cast<unsigned char>(out[k])] & kProteinOnly) protein_ = true;
    }
  }
  size_ += kept;
  if (size_ > bound_) return Added::TooMany;
  return Added::Ok;
}

std::size_t BaseBuffer::FirstProteinLetter() const {
  for (std::size_t k = 0; k < size_; ++k) {
    if (kClasses[static_cast<unsigned char>(data_[k])] & kProteinOnly) return k + 1;
  }
  return 0;
}

}  // namespace enzsplit
