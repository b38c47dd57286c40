#pragma once

#include <optional>
#include <string>
#include <vector>

#include "enzcat/cli/command_io.h"

namespace enzsplit::enzcat {

struct ImportOptions {
  std::string withrefm;                  // the REBASE file
  std::optional<std::string> namesFile;  // --names
  bool commercialOnly = false;           // --commercial: sold by any supplier
  std::string suppliers;                 // --supplier: sold by one of these letters
  std::optional<std::string> output;     // -o; standard output otherwise
  std::string reference;  // --reference: EMBOSS's reference file, when its name does not tell
};

// Exit statuses of `enzcat import`.
enum ImportStatus {
  kImportWritten = 0,          // everything selected was written
  kImportWrittenWithGaps = 1,  // written, but listed names were missing, repeated or skipped
  kImportFailed = 2,           // malformed input, a usage or file error: nothing written
  kImportNothingToWrite = 3,   // more than 300 or no enzyme selected: nothing written
};

// `enzcat import`: reads the withrefm file in one streaming pass and writes a catalogue of the
// selected enzymes, in the order enzsplit sorts them, with CR LF line ends, to standard output
// or OUT (see OutputTarget). Skipped enzymes, listed names not found and names taken by a
// looser rule are told on standard error. Returns an ImportStatus.
int RunImport(const CommandIo& io, const ImportOptions& options);

// `enzcat import [OPTION]... WITHREFM`: its command line, then RunImport; the exit status.
int ImportCommand(const CommandIo& io, const std::vector<std::string>& arguments);

}  // namespace enzsplit::enzcat
