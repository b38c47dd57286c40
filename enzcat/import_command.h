#pragma once

#include <optional>
#include <string>

namespace enzsplit::enzcat {

struct ImportOptions {
  std::string withrefm;                  // the REBASE file
  std::optional<std::string> namesFile;  // --names
  bool commercialOnly = false;           // --commercial
  std::optional<std::string> output;     // -o; standard output otherwise
};

// `enzcat import`: writes a catalogue of the selected enzymes, in the order enzsplit sorts
// them, with CR LF line ends. Skipped enzymes and listed names not found are reported on
// standard error. Returns the exit status: 0; 1 when a listed enzyme is missing or skipped or
// more than 300 are selected (then nothing is written); 2 when a file cannot be read or written
// or the withrefm file is malformed (nothing written).
int RunImport(const ImportOptions& options);

}  // namespace enzsplit::enzcat
