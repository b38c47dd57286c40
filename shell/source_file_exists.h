#pragma once

#include "catalogue/source_path.h"

namespace enzsplit {

// True when the source can be opened for reading and closed again. A directory counts as
// missing. Leaves nothing open and reports nothing.
bool SourceFileExists(SourcePath path);

}  // namespace enzsplit
