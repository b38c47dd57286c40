#pragma once

#include "catalogue/bounded_text.h"
#include "catalogue/file_failure.h"
#include "console/text_console.h"

namespace enzsplit {

// "Runtime error NNN at SSSS:OOOO." followed by CR LF.
BoundedText<40> FormatRunFailure(const FileFailure& failure);

// The one place a run failure ends the process: the console is given back, the report goes to
// standard output, and the exit status is the error number. No other file is flushed or closed.
[[noreturn]] void EndWithRunFailure(TextConsole& console, const FileFailure& failure);

}  // namespace enzsplit
