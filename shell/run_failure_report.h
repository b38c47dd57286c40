#pragma once

#include "catalogue/file_failure.h"
#include "console/text_console.h"
#include "text/bounded_text.h"

namespace enzsplit {

// The number a failure is reported with, and the exit status: its errno, except that a full
// disk while a subfile is written or closed is 101, as a short write.
int ReportedErrorNumber(const FileFailure& failure);

// "Runtime error NNN at SSSS:OOOO." followed by CR LF.
BoundedText<40> FormatRunFailure(const FileFailure& failure);

// The one place a run failure ends the process: the console is given back, the report goes to
// standard output, and the exit status is the reported error number. No other file is flushed
// or closed.
[[noreturn]] void EndWithRunFailure(TextConsole& console, const FileFailure& failure);

}  // namespace enzsplit
