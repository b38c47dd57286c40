#pragma once

#include <string>
#include <string_view>

#include "enzcat/cli/command_io.h"
#include "rebase/withrefm_file.h"

namespace enzsplit::enzcat {

// Why the supplier letters are not known, when EMBOSS's reference file was needed and not read:
// which file was looked for and why it was not read, or how to name it.
std::string MissingReferenceText(const std::string& path, const WithrefmPass& pass);

// Tells on standard error why a pass did not read the file whole: "PATH:LINE: not a withrefm
// file as expected: WHY", then `consequence` ("; nothing written"), or the system's error text.
void ReportWithrefmFailure(const CommandIo& io, const std::string& path, const WithrefmPass& pass,
                           std::string_view consequence);

}  // namespace enzsplit::enzcat
