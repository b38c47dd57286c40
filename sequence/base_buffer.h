#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace enzsplit {

// The most bases a record may have: positions are counted in 32 bits.
inline constexpr std::size_t kMostBases = 4294967295u;

// The bases of one record as they are read: letters kept as written (N and IUPAC's codes are
// kept and match no site), digits and blanks of numbered lines left out. The buffer is bounded
// before it grows, so a file that expands without end (a compression bomb) is refused at the
// bound instead of taking all of memory; it is reused from record to record.
class BaseBuffer {
 public:
  enum class Added { Ok, TooMany, NoMemory, NotABase };

  // `bound`: the most bases a record may have here (kMostBases, or less on a small machine).
  explicit BaseBuffer(std::size_t bound) : bound_(bound) {}
  ~BaseBuffer();
  BaseBuffer(const BaseBuffer&) = delete;
  BaseBuffer& operator=(const BaseBuffer&) = delete;

  // Room for `bases` at once (the size of an uncompressed file): a genome is then read without
  // the buffer being copied as it grows; pages it never fills are never touched.
  void Expect(std::size_t bases);
  void Clear();
  // Takes the bases of a piece of a sequence line. NotABase: `offending()` tells the first
  // character that is neither a letter, a digit nor a blank, and where in the piece it stood;
  // a '*' is allowed as the last character of a record (FASTA's closing star) only.
  Added Append(std::string_view piece);

  std::string_view bases() const { return {data_, size_}; }
  std::size_t bound() const { return bound_; }
  char offending() const { return offending_; }
  std::size_t offendingAt() const { return offendingAt_; }
  // A letter only proteins have (E, F, I, J, L, O, P, Q, Z) is among the first 65,536 bases.
  bool proteinLetters() const { return protein_; }
  // The first such letter's base number, 1-based (looked up when asked).
  std::size_t FirstProteinLetter() const;

 private:
  bool Reserve(std::size_t size);
  // Faults in the large buffer's pages up to past `needed`, some megabytes at a time, before
  // they are written: where the system gives no huge pages, a genome would otherwise take a
  // fault every 4 KiB, and a fault costs most in a virtual machine.
  void Populate(std::size_t needed);

  char* data_ = nullptr;
  std::size_t size_ = 0, capacity_ = 0;
  std::size_t populated_ = 0;  // the first bytes whose pages are faulted in
  bool populate_ = true;       // the system can fault pages in ahead
  std::size_t bound_;
  bool closed_ = false;  // a closing '*' has been read: no base may follow
  bool protein_ = false;
  char offending_ = 0;
  std::size_t offendingAt_ = 0;
};

// The most bases a record may have on this machine: kMostBases, or half of its memory when that
// is less.
std::size_t BaseBoundOfThisMachine();

}  // namespace enzsplit
