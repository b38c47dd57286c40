#pragma once

#include <optional>

#include "catalogue/enzyme_catalogue.h"
#include "catalogue/file_failure.h"
#include "catalogue/source_path.h"
#include "console/text_console.h"

namespace enzsplit {

// Exit status when the source holds more entries than the catalogue can.
inline constexpr int kTooManyEntriesExitStatus = 1;

struct RunOutcome {
  int exitStatus = 0;
  std::optional<FileFailure> failure;  // when set, the run ends with the run-failure report
};

// The program's main procedure: messages for a missing argument or source, the front screens,
// then loading, ordering and writing the subfiles, and a cleared screen.
RunOutcome RunSequence(TextConsole& console, std::optional<SourcePath> path,
                       EnzymeCatalogue& catalogue);

}  // namespace enzsplit
