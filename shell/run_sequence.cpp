#include "shell/run_sequence.h"

#include <string>

#include "catalogue/load_catalogue.h"
#include "catalogue/sort_catalogue.h"
#include "catalogue/subfile_writer.h"
#include "console/visible_text.h"
#include "shell/front_screens.h"
#include "shell/source_file_exists.h"

namespace enzsplit {

RunOutcome RunSequence(TextConsole& console, std::optional<SourcePath> path,
                       EnzymeCatalogue& catalogue) {
  if (!path) {
    console.PutLine("Please enter the source enzyme file as a parameter.");
    return {};
  }
  const std::string shownPath = VisibleText(path->view());
  if (!SourceFileExists(*path)) {
    console.PutLine("The file " + shownPath + " does not exist.");
    return {};
  }
  if (RunFrontScreens(console, shownPath) == FrontScreenAnswer::Cancel) {
    ResetScreen(console);
    return {};
  }

  const LoadResult loaded = LoadCatalogue(*path, catalogue);
  switch (loaded.status) {
    case LoadResult::Status::Failed:
      return {0, loaded.failure};
    case LoadResult::Status::TooManyEntries:
      // Refused before any subfile is touched: a partial catalogue would silently drop enzymes.
      ResetScreen(console);
      console.PutLine("The file " + shownPath + " holds more than " + std::to_string(MaxEntries) +
                      " enzymes; no subfiles were made.");
      return {kTooManyEntriesExitStatus, std::nullopt};
    case LoadResult::Status::Loaded:
      break;
  }
  SortCatalogue(catalogue);
  if (auto failure = WriteSubfiles(catalogue)) return {0, failure};
  ResetScreen(console);
  return {};
}

}  // namespace enzsplit
