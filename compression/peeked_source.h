#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/byte_source.h"

namespace enzsplit {

// The bytes of another source, with as many of the first of them as asked for seen before they
// are read. A pipe may hand over one byte at a time: Peek reads until it has the bytes it was
// asked for or the source has ended, so nothing is judged on a short first read.
class PeekedSource final : public ByteSource {
 public:
  explicit PeekedSource(ByteSource& inner) : inner_(inner) {}
  // Deleted, so that a PeekedSource over another PeekedSource is never taken for a copy of it.
  PeekedSource(const PeekedSource&) = delete;
  PeekedSource& operator=(const PeekedSource&) = delete;

  // Up to `size` bytes from where reading stands, fewer only at the end; false on a failed read
  // (errno set, and the same failure again on the next Read).
  bool Peek(std::size_t size, std::string_view& bytes);
  long Read(char* buffer, std::size_t size) override;

 private:
  ByteSource& inner_;
  std::string ahead_;
  std::size_t used_ = 0;
  int error_ = 0;
  bool ended_ = false;
};

}  // namespace enzsplit
