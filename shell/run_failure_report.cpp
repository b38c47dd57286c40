#include "shell/run_failure_report.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace enzsplit {

BoundedText<40> FormatRunFailure(const FileFailure& failure) {
  const FailureLocation location = LocationOf(failure.operation);
  char text[41];
  const int length = std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.\r\n",
                                   failure.errorNumber, location.segment, location.offset);
  return BoundedText<40>(std::string_view(text, length > 0 ? static_cast<std::size_t>(length) : 0));
}

void EndWithRunFailure(TextConsole& console, const FileFailure& failure) {
  console.Finish(/*freshLine=*/true);
  const BoundedText<40> report = FormatRunFailure(failure);
  [[maybe_unused]] auto written = ::write(STDOUT_FILENO, report.view().data(), report.size());
  std::_Exit(failure.errorNumber);
}

}  // namespace enzsplit
