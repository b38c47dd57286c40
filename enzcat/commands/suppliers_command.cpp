/*
 * Lists a withrefm file's suppliers with their enzyme counts. SuppliersCommand turns the arguments
 * into one input name and an optional reference name, refusing bad usage before the input is read,
 * and hands both to RunSuppliers. That makes a single pass over the records, tallying as they go
 * by, and writes the table only once the pass has succeeded. Both return the process's exit
 * status.
 */
#include "enzcat/commands/suppliers_command.h"

#include <cstdio>

#include "enzcat/cli/command_line.h"
#include "enzcat/sources/supplier_counts.h"
#include "enzcat/sources/withrefm_report.h"
#include "enzyme/catalogue_notation.h"
#include "rebase/withrefm_file.h"
#include "text/visible_text.h"

namespace enzsplit::enzcat {

int RunSuppliers(const CommandIo& io, const std::string& withrefm, const std::string& reference) {
  SupplierCounts counts;
  long commercial = 0;
  const WithrefmPass pass = ReadWithrefmFile(
      io.files, withrefm,
      [&](const RebaseRecord& record) {
        counts.Count(record);
        // Counted once per record however many suppliers it lists, so the closing total is not the
        // sum of the rows: an enzyme with three supplier letters adds 1 here.
        if (!record.commercialSources.empty() && CatalogueEntryOf(record.name, record.reading).ok) {
          ++commercial;
        }
      },
      {}, true, reference);
  // Tallies of a pass that stopped early are dropped here, before any row goes out, so a malformed
  // file never yields a partial table.
  if (pass.status != WithrefmPass::Status::Read) {
    ReportWithrefmFailure(io, withrefm, pass, "");
    return 2;
  }
  // The letter, the count right-aligned under "enzymes", the name: 17 columns before the name
  // leave REBASE's longest supplier names room within 80.
  constexpr const char* kRow = "%-6s %8s  ";
  // Holds the two padded columns alone: 6 + 1 + 8 + 2 = 17 characters and the terminator. Names
  // have no fixed length, so they are appended as strings outside it.
  char row[32];
  OutputStream out(io.files, io.out);
  std::snprintf(row, sizeof row, kRow, "letter", "enzymes");
  out.Write(std::string(row) + "supplier\n");
  for (const SupplierCount& supplier : counts.Listed(pass.suppliers)) {
    const std::string name = supplier.name.empty() ? "(not in the file's list of suppliers)"
                                                   : VisibleText(supplier.name);
    std::snprintf(row, sizeof row, kRow, VisibleText(std::string(1, supplier.letter)).c_str(),
                  std::to_string(supplier.enzymes).c_str());
    out.Write(std::string(row) + name + "\n");
  }
  out.Write(Counted(commercial, "enzyme", "enzymes") + " sold by some supplier (--commercial)\n");
  // The writes above are not checked one by one; a failure of the output becomes status 2 here.
  if (const int error = out.Finish()) {
    ReportOutputFailure(io, error);
    return 2;
  }
  return 0;
}

namespace {

// Starts above every single-byte character code, so it cannot equal an option's letter.
enum SuppliersOption { kReference = 1000 };
constexpr CommandOption kSuppliersOptions[] = {
    {"reference", 0, "FILE", kReference,
     "EMBOSS's reference file with the supplier letters,\n"
     "when the pattern file's name does not tell it"},
    kHelpOption};
constexpr CommandHelp kSuppliersHelp = {
    "Usage: enzcat suppliers [--reference FILE] WITHREFM\n"
    "\n"
    "Lists the supplier letters of REBASE's withrefm file WITHREFM or of EMBOSS's\n"
    "pattern file, each with the number of enzymes 'enzcat import --supplier LETTER'\n"
    "alone would write and the supplier's name, then the number --commercial would\n"
    "write. A WITHREFM of - is standard input; it may be gzip-, bzip2-, xz- or\n"
    "zstd-compressed.\n"
    "\n",
    kSuppliersOptions,
    "\n"
    "Exit status: 0 listed, 2 malformed input, a file or usage error.\n"};

}  // namespace

int SuppliersCommand(const CommandIo& io, const std::vector<std::string>& arguments) {
  CommandOptions options("suppliers", arguments, kSuppliersOptions);
  std::string reference;
  std::string value;
  while (const auto code = options.Next(value)) {
    if (*code == kHelp) return Help(io, HelpText(kSuppliersHelp));
    if (*code == kReference) {
      if (value.empty()) return UsageError(io, "suppliers", "--reference needs a file name");
      // An empty `reference` means not given yet, which holds only because an empty value is
      // refused first.
      if (!reference.empty()) return UsageError(io, "suppliers", "--reference given twice");
      reference = value;
    }
  }
  if (!options.problem().empty()) return UsageError(io, "suppliers", options.problem());
  const std::vector<std::string> files = options.Operands();
  if (files.size() != 1) return UsageError(io, "suppliers", "one withrefm file is needed");
  if (files[0].empty()) return UsageError(io, "suppliers", "the withrefm file's name is empty");
  if (StandardInputTwice({files[0], reference})) {
    return UsageError(io, "suppliers", "standard input (-) can be read only once");
  }
  if (const int status = RefuseClosedOutput(io)) return status;
  if (const int status = RefuseOutputOntoAnInput(io, {files[0]})) return status;
  return RunSuppliers(io, files[0], reference);
}

}  // namespace enzsplit::enzcat
