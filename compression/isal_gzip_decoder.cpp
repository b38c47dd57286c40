#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "compression/decoder.h"

namespace enzsplit {
namespace {

constexpr std::size_t kMostAtOnce = std::numeric_limits<std::uint32_t>::max();

// A gzip member: its header read by zlib, which judges it (magic, method, reserved flags, the
// header's CRC) as it always has, and its deflated data, CRC and length by ISA-L's igzip, some
// three times as fast as zlib's inflate on a genome. ISA-L gives back the bytes it read past a
// member's end, so the next member is read from where it starts.
class IsalGzipDecoder final : public Decoder {
 public:
  IsalGzipDecoder() { ready_ = inflateInit2(&header_, 16 + MAX_WBITS) == Z_OK && Restart(); }
  ~IsalGzipDecoder() override {
    if (ready_) inflateEnd(&header_);
  }
  IsalGzipDecoder(const IsalGzipDecoder&) = delete;
  IsalGzipDecoder& operator=(const IsalGzipDecoder&) = delete;

  Step Decode(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) override {
    if (!ready_) return Step::NoMemory;
    if (fields_.done != 1) {
      const Step step = ReadHeader(in, inLeft);
      if (step != Step::Going || fields_.done != 1 || inLeft == 0) return step;
    }
    const auto given = static_cast<std::uint32_t>(std::min(inLeft, kMostAtOnce));
    const auto room = static_cast<std::uint32_t>(std::min(outLeft, kMostAtOnce));
    data_.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(in));
    data_.avail_in = given;
    data_.next_out = reinterpret_cast<std::uint8_t*>(out);
    data_.avail_out = room;
    const int result = isal_inflate(&data_);
    in += given - data_.avail_in;
    inLeft -= given - data_.avail_in;
    out += room - data_.avail_out;
    outLeft -= room - data_.avail_out;
    // Every failure is a fault of the data: a bad block, symbol or distance, a CRC or length
    // that does not match.
    if (result < 0 || result == ISAL_NEED_DICT) return Step::Damaged;
    if (data_.block_state == ISAL_BLOCK_FINISH) return Step::StreamEnded;
    return Step::Going;
  }

  bool Restart() override {
    if (inflateReset(&header_) != Z_OK || inflateGetHeader(&header_, &fields_) != Z_OK) {
      return false;
    }
    fields_ = {};
    isal_inflate_init(&data_);
    // The data after the header, then the trailer's CRC and length, which ISA-L checks.
    data_.crc_flag = ISAL_GZIP_NO_HDR_VER;
    return true;
  }

 private:
  // zlib reads the header and stops before the first deflate block (Z_BLOCK).
  Step ReadHeader(const char*& in, std::size_t& inLeft) {
    const auto given = static_cast<uInt>(std::min(inLeft, kMostAtOnce));
    header_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
    header_.avail_in = given;
    Bytef none;
    header_.next_out = &none;
    header_.avail_out = 0;
    const int result = inflate(&header_, Z_BLOCK);
    in += given - header_.avail_in;
    inLeft -= given - header_.avail_in;
    if (result == Z_MEM_ERROR) return Step::NoMemory;
    // Z_BUF_ERROR is no fault: no progress was possible with what was given.
    if (result != Z_OK && result != Z_BUF_ERROR) return Step::Damaged;
    return Step::Going;
  }

  z_stream header_{};
  gz_header fields_{};
  inflate_state data_;
  bool ready_ = false;
};

}  // namespace

std::unique_ptr<Decoder> MakeIsalGzipDecoder() {
  return std::make_unique<IsalGzipDecoder>();
}

}  // namespace enzsplit
