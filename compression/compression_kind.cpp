#include "compression/compression_kind.h"

namespace enzsplit {

Compression CompressionOf(std::string_view first) {
  if (first.starts_with("\x1f\x8b")) return Compression::Gzip;
  if (first.starts_with("BZh")) return Compression::Bzip2;
  if (first.starts_with(std::string_view("\xFD"
                                         "7zXZ\0",
                                         6)))
    return Compression::Xz;
  if (first.starts_with("\x28\xB5\x2F\xFD")) return Compression::Zstd;
  return Compression::None;
}

std::string_view CompressionName(Compression compression) {
  switch (compression) {
    case Compression::Gzip:
      return "gzip";
    case Compression::Bzip2:
      return "bzip2";
    case Compression::Xz:
      return "xz";
    case Compression::Zstd:
      return "zstd";
    case Compression::None:
      break;
  }
  return "";
}

std::string CompressedFileProblem(Compression compression, Damage damage) {
  const std::string name(CompressionName(compression));
  if (damage == Damage::CutShort) return "the " + name + " file is cut short";
  return "the " + name + " file is damaged";
}

}  // namespace enzsplit
