#include <zstd.h>
#include <zstd_errors.h>

#include "compression/decoder.h"

namespace enzsplit {
namespace {

// One zstd frame at a time (a skippable frame is read past by the library itself):
// DecompressedSource joins frames and reads past trailing zeros, as it does for gzip members.
class ZstdDecoder final : public Decoder {
 public:
  ZstdDecoder() : stream_(ZSTD_createDStream()) {}
  ~ZstdDecoder() override { ZSTD_freeDStream(stream_); }
  ZstdDecoder(const ZstdDecoder&) = delete;
  ZstdDecoder& operator=(const ZstdDecoder&) = delete;

  Step Decode(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) override {
    if (stream_ == nullptr) return Step::NoMemory;
    ZSTD_inBuffer input{in, inLeft, 0};
    ZSTD_outBuffer output{out, outLeft, 0};
    const std::size_t result = ZSTD_decompressStream(stream_, &output, &input);
    in += input.pos;
    inLeft -= input.pos;
    out += output.pos;
    outLeft -= output.pos;
    if (ZSTD_isError(result)) {
      return ZSTD_getErrorCode(result) == ZSTD_error_memory_allocation ? Step::NoMemory
                                                                       : Step::Damaged;
    }
    // 0: a frame is decoded whole and all its text given out.
    return result == 0 ? Step::StreamEnded : Step::Going;
  }

  bool Restart() override {
    return stream_ != nullptr && !ZSTD_isError(ZSTD_DCtx_reset(stream_, ZSTD_reset_session_only));
  }

 private:
  ZSTD_DStream* stream_;
};

}  // namespace

std::unique_ptr<Decoder> MakeZstdDecoder() {
  return std::make_unique<ZstdDecoder>();
}

}  // namespace enzsplit
