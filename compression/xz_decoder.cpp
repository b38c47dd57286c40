#include <lzma.h>

#include "compression/decoder.h"

namespace enzsplit {
namespace {

// One .xz stream at a time: DecompressedSource joins streams and reads past trailing zeros, as
// it does for gzip members.
class XzDecoder final : public Decoder {
 public:
  XzDecoder() { ready_ = Begin(); }
  ~XzDecoder() override { lzma_end(&stream_); }
  XzDecoder(const XzDecoder&) = delete;
  XzDecoder& operator=(const XzDecoder&) = delete;

  Step Decode(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) override {
    if (!ready_) return Step::NoMemory;
    stream_.next_in = reinterpret_cast<const uint8_t*>(in);
    stream_.avail_in = inLeft;
    stream_.next_out = reinterpret_cast<uint8_t*>(out);
    stream_.avail_out = outLeft;
    const lzma_ret result = lzma_code(&stream_, LZMA_RUN);
    in += inLeft - stream_.avail_in;
    inLeft = stream_.avail_in;
    out += outLeft - stream_.avail_out;
    outLeft = stream_.avail_out;
    switch (result) {
      case LZMA_OK:
      case LZMA_BUF_ERROR:  // no progress was possible with what was given
        return Step::Going;
      case LZMA_STREAM_END:
        return Step::StreamEnded;
      case LZMA_MEM_ERROR:
        return Step::NoMemory;
      default:
        return Step::Damaged;
    }
  }

  bool Restart() override {
    ready_ = Begin();
    return ready_;
  }

 private:
  // No memory limit of liblzma's own: the text's bounds are the readers'. An integrity check
  // the library cannot verify is a damaged file, not one read unchecked.
  bool Begin() {
    return lzma_stream_decoder(&stream_, UINT64_MAX, LZMA_TELL_UNSUPPORTED_CHECK) == LZMA_OK;
  }

  lzma_stream stream_ = LZMA_STREAM_INIT;
  bool ready_ = false;
};

}  // namespace

std::unique_ptr<Decoder> MakeXzDecoder() {
  return std::make_unique<XzDecoder>();
}

}  // namespace enzsplit
