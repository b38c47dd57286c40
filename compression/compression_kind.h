#pragma once

#include <string>
#include <string_view>

namespace enzsplit {

enum class Compression { None, Gzip, Bzip2, Xz, Zstd };

// What is wrong with compressed data that failed with EBADMSG.
enum class Damage { None, CutShort, Damaged };

// The compression a file's first bytes (six are enough) announce.
Compression CompressionOf(std::string_view first);
// "gzip", "bzip2", "xz", "zstd"; "" for None.
std::string_view CompressionName(Compression compression);

// What to say of a compressed file that failed with EBADMSG, with its `damage`.
std::string CompressedFileProblem(Compression compression, Damage damage);

}  // namespace enzsplit
