#pragma once

#include <string>
#include <string_view>

#include "files/file_replacement.h"

namespace enzsplit::testing {

// The first line of the copy a run keeps of `name`'s old text (inode `inode`) while it writes it
// in place: what a run that was killed leaves beside the file.
inline std::string KeptCopyMarkLine(std::string_view name, const std::string& inode) {
  return std::string(kKeptCopyMark) + std::string(name) + " (inode " + inode +
         "), before a run wrote it in place; it follows\n";
}

}  // namespace enzsplit::testing
