#pragma once

#include "console/text_console.h"
#include "files/file_failure.h"
#include "files/file_system.h"
#include "text/bounded_text.h"

namespace enzsplit {

// The number a failure is reported with, and the exit status: its errno, except that a full
// disk while a subfile is written or closed is 101, as a short write.
int ReportedErrorNumber(const FileFailure& failure);

// "Runtime error NNN at SSSS:OOOO." followed by CR LF.
BoundedText<40> FormatRunFailure(const FileFailure& failure);

// The report on standard output, after the console was given back; returns the exit status,
// the reported error number. No other file is flushed or closed.
int WriteRunFailure(const FileFailure& failure, FileSystem& files);

}  // namespace enzsplit
