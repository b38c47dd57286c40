#pragma once

#include <bzlib.h>

#include <array>
#include <cstddef>

#include "text/source_reader.h"

namespace enzsplit {

// The bytes of `inner`, or, when they start as bzip2 does ("BZh"), the text they hold, stream
// after stream as `cat a.bz2 b.bz2` joins them. A damaged file, or one cut short, fails with
// EBADMSG.
class Bzip2Input final : public ByteSource {
 public:
  explicit Bzip2Input(ByteSource& inner) : inner_(inner) {}
  ~Bzip2Input() override;
  Bzip2Input(const Bzip2Input&) = delete;
  Bzip2Input& operator=(const Bzip2Input&) = delete;

  long Read(char* buffer, std::size_t size) override;
  bool compressed() const { return compressed_; }

 private:
  long Decompress(char* buffer, std::size_t size);

  ByteSource& inner_;
  bz_stream stream_{};
  std::array<char, 65536> compressed_bytes_{};
  bool started_ = false;
  bool compressed_ = false;
  bool open_ = false;  // stream_ is initialised
  bool innerEnded_ = false;
  bool streamEnded_ = false;  // the last call ended a bzip2 stream
};

}  // namespace enzsplit
