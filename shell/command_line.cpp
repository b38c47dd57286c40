/*
 * Turns the first program argument into an optional source path.
 */
#include "shell/command_line.h"

#include <algorithm>
#include <string_view>

namespace enzsplit {

std::optional<SourcePath> SourcePathFromArguments(int argc, char** argv) {
  if (argc < 2 || argv[1] == nullptr) return std::nullopt;
  const std::string_view argument = argv[1];
  // An empty argument passes this test too; the cast keeps bytes of 128 and up from counting as
  // blank where char is signed.
  const bool blank = std::all_of(argument.begin(), argument.end(),
                                 [](char c) { return static_cast<unsigned char>(c) <= 32; });
  if (blank) return std::nullopt;
  return SourcePath(argv[1]);
}

}  // namespace enzsplit
