#pragma once

#include "catalogue/source_path.h"
#include "files/file_system.h"

namespace enzsplit {

// True when the source is there to be read: it exists, is no directory, and may be read with the
// program's effective ids. Decided without opening it, so that a FIFO's writer is read once, by
// the load; an open that still fails there is a run failure with its own error number.
bool SourceFileExists(SourcePath path, FileSystem& files);

}  // namespace enzsplit
