#include "shell/run_sequence.h"

#include <string>

#include "catalogue/load_catalogue.h"
#include "catalogue/sort_catalogue.h"
#include "catalogue/subfile_writer.h"
#include "shell/front_screens.h"
#include "shell/source_file_exists.h"

namespace enzsplit {

namespace {

// A file operation given up because the user asked to stop is a break, not a run failure.
RunOutcome FailedWith(const FileFailure& failure) {
  if (IsBreakError(failure.errorNumber)) return {kBreakExitStatus, std::nullopt, true};
  return {0, failure};
}

}  // namespace

RunOutcome RunSequence(TextConsole& console, std::optional<SourcePath> path,
                       EnzymeCatalogue& catalogue, FileSystem& files, TemporaryFileWatch& watch,
                       SubfileNotices* notice) {
  if (!path) {
    console.PutLine("Please enter the source enzyme file as a parameter.");
    return {};
  }
  // The consoles show the path's characters; none of its bytes reaches a terminal as a control.
  const std::string_view shownPath = path->view();
  if (!SourceFileExists(*path, files)) {
    console.PutLine("The file " + std::string(shownPath) + " does not exist.");
    return {};
  }
  switch (RunFrontScreens(console, shownPath)) {
    case FrontScreenAnswer::Cancel:
      ResetScreen(console);
      return {};
    case FrontScreenAnswer::Break:
      return {kBreakExitStatus, std::nullopt, true};
    case FrontScreenAnswer::Run:
      break;
  }

  const LoadResult loaded = LoadCatalogue(*path, catalogue, files);
  switch (loaded.status) {
    case LoadResult::Status::Failed:
      return FailedWith(loaded.failure);
    case LoadResult::Status::TooManyEntries:
      // Refused before any subfile is touched: a partial catalogue would silently drop enzymes.
      ResetScreen(console);
      console.PutLine("The file " + std::string(shownPath) + " holds more than " +
                      std::to_string(kMaxEntries) + " enzymes; no subfiles were made.");
      return {kTooManyEntriesExitStatus, std::nullopt};
    case LoadResult::Status::Loaded:
      break;
  }
  SortCatalogue(catalogue);
  if (auto failure = WriteSubfiles(catalogue, files, watch, notice)) return FailedWith(*failure);
  ResetScreen(console);
  return {};
}

}  // namespace enzsplit
