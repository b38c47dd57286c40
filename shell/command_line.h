#pragma once

#include <optional>

#include "catalogue/source_path.h"

namespace enzsplit {

// The source path: the first argument. An argument that is empty or holds only blanks and
// control characters counts as absent. Further arguments are ignored.
std::optional<SourcePath> SourcePathFromArguments(int argc, char** argv);

}  // namespace enzsplit
