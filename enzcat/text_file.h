#pragma once

#include <string>
#include <string_view>

namespace enzsplit::enzcat {

// The whole file at `path` into `text`; 0, or the errno of the failed call.
int ReadWholeFile(const char* path, std::string& text);

// All of `bytes` to `fd`; 0, or the errno of the failed call.
int WriteAll(int fd, std::string_view bytes);

// Writes `bytes` to a temporary file in the directory of `path` and renames it over `path` only
// when it is complete and closed, so a half-written file never replaces a good one. 0, or the
// errno of the failed call (the temporary file is then removed).
int ReplaceFile(const std::string& path, std::string_view bytes);

// "PROGRAM: WHAT: the system's text for errno" and a line end, on standard error.
void ReportSystemError(std::string_view what, int errorNumber);

}  // namespace enzsplit::enzcat
