#pragma once

#include <cstddef>
#include <span>

#include "files/file_system.h"
#include "files/path_buffer.h"

namespace enzsplit {

// How many names a temporary file beside one file may take and the next run looks for: one for
// each run replacing that file at the same moment (two at once are already rare).
inline constexpr int kMarkedTemporaryNames = 2;

// The `attempt`-th name a temporary file that replaces `target` takes in target's directory:
// "enz." and six letters that follow from target's own name (its last part), so that the next
// run replacing that file knows where a killed run's temporary file would be. False when the
// path does not fit.
bool MarkedTemporaryName(const PathBuffer& target, int attempt, PathBuffer& name);

// Whether `path` is a regular file a run of this program may have left there: its owner is the
// owner of the file it stands beside (`fileOwner`) or the user. Its status, its link not
// followed, in `status`.
bool IsLeftBeside(FileSystem& files, const char* path, unsigned fileOwner, FileStatus& status);

// Removes the temporary files that killed runs left beside `target` under its marked names: a
// file is removed only when IsLeftBeside says it may be a run's, it has no other name, and no
// running run holds its lock (each holds it while the file has a name). The paths removed go
// into `removed`; their count is returned. Any failure on the way leaves that file where it is.
int RemoveLeftTemporaries(FileSystem& files, const PathBuffer& target, unsigned fileOwner,
                          std::span<PathBuffer, kMarkedTemporaryNames> removed);

}  // namespace enzsplit
