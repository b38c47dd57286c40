#include <bzlib.h>

#include "compression/decoder.h"

namespace enzsplit {
namespace {

class Bzip2Decoder final : public Decoder {
 public:
  Bzip2Decoder() { ready_ = BZ2_bzDecompressInit(&stream_, 0, 0) == BZ_OK; }
  ~Bzip2Decoder() override {
    if (ready_) BZ2_bzDecompressEnd(&stream_);
  }
  Bzip2Decoder(const Bzip2Decoder&) = delete;
  Bzip2Decoder& operator=(const Bzip2Decoder&) = delete;

  Step Decode(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) override {
    if (!ready_) return Step::NoMemory;
    stream_.next_in = const_cast<char*>(in);
    stream_.avail_in = static_cast<unsigned>(inLeft);
    stream_.next_out = out;
    stream_.avail_out = static_cast<unsigned>(outLeft);
    const int result = BZ2_bzDecompress(&stream_);
    in += inLeft - stream_.avail_in;
    inLeft = stream_.avail_in;
    out += outLeft - stream_.avail_out;
    outLeft = stream_.avail_out;
    if (result == BZ_STREAM_END) return Step::StreamEnded;
    if (result == BZ_MEM_ERROR) return Step::NoMemory;
    if (result != BZ_OK) return Step::Damaged;
    return Step::Going;
  }

  // bzip2 has no reset: the next stream gets a new state.
  bool Restart() override {
    if (ready_) BZ2_bzDecompressEnd(&stream_);
    stream_ = bz_stream{};
    ready_ = BZ2_bzDecompressInit(&stream_, 0, 0) == BZ_OK;
    return ready_;
  }

 private:
  bz_stream stream_{};
  bool ready_ = false;
};

}  // namespace

std::unique_ptr<Decoder> MakeBzip2Decoder() {
  return std::make_unique<Bzip2Decoder>();
}

}  // namespace enzsplit
