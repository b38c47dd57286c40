#include <zlib.h>

#include "compression/decoder.h"

namespace enzsplit {
namespace {

class GzipDecoder final : public Decoder {
 public:
  GzipDecoder() {
    // 16 + MAX_WBITS: the deflated data inside a gzip header and trailer.
    ready_ = inflateInit2(&stream_, 16 + MAX_WBITS) == Z_OK;
  }
  ~GzipDecoder() override {
    if (ready_) inflateEnd(&stream_);
  }
  GzipDecoder(const GzipDecoder&) = delete;
  GzipDecoder& operator=(const GzipDecoder&) = delete;

  Step Decode(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) override {
    if (!ready_) return Step::NoMemory;
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
    stream_.avail_in = static_cast<uInt>(inLeft);
    stream_.next_out = reinterpret_cast<Bytef*>(out);
    stream_.avail_out = static_cast<uInt>(outLeft);
    const int result = inflate(&stream_, Z_NO_FLUSH);
    in += inLeft - stream_.avail_in;
    inLeft = stream_.avail_in;
    out += outLeft - stream_.avail_out;
    outLeft = stream_.avail_out;
    if (result == Z_STREAM_END) return Step::StreamEnded;
    if (result == Z_MEM_ERROR) return Step::NoMemory;
    // Z_BUF_ERROR is no fault: no progress was possible with what was given.
    if (result != Z_OK && result != Z_BUF_ERROR) return Step::Damaged;
    return Step::Going;
  }

  bool Restart() override { return inflateReset(&stream_) == Z_OK; }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

}  // namespace

std::unique_ptr<Decoder> MakeZlibGzipDecoder() {
  return std::make_unique<GzipDecoder>();
}

}  // namespace enzsplit
