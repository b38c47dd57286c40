#pragma once

#include <optional>

#include "catalogue/enzyme_catalogue.h"
#include "catalogue/source_path.h"
#include "catalogue/subfile_writer.h"
#include "console/text_console.h"
#include "files/file_failure.h"
#include "files/file_system.h"
#include "files/temporary_file_guard.h"

namespace enzsplit {

// Exit status when the source holds more entries than the catalogue can: a range error, a number
// that no errno, no run failure (101) and no break (255) can take.
inline constexpr int kTooManyEntriesExitStatus = 201;

// How a run ended, handed up to main, which alone writes what ends it and returns the status.
struct RunOutcome {
  int exitStatus = 0;
  std::optional<FileFailure> failure;  // when set, the run ends with the run-failure report
  bool interrupted = false;            // the user stopped the run with Ctrl-C (status 255)
};

// The program's main procedure: messages for a missing argument or source, the front screens,
// then loading, ordering and writing the subfiles, and a cleared screen. A break at a key or
// during a file operation ends it with `interrupted` set.
// Every file operation goes through `files`; `watch` looks after a subfile's temporary file.
// `notice`, when given, is told of a copy a killed run left beside a subfile.
RunOutcome RunSequence(TextConsole& console, std::optional<SourcePath> path,
                       EnzymeCatalogue& catalogue, FileSystem& files, TemporaryFileWatch& watch,
                       SubfileNotices* notice = nullptr);

}  // namespace enzsplit
