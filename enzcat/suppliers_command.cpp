#include "enzcat/suppliers_command.h"

#include <cstdio>

#include "enzcat/supplier_counts.h"
#include "enzcat/withrefm_report.h"
#include "rebase/rebase_site.h"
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
        if (!record.commercialSources.empty() &&
            MakeCatalogueEntry(record.name, record.site, record.siteLength).ok) {
          ++commercial;
        }
      },
      {}, true, reference);
  if (pass.status != WithrefmPass::Status::Read) {
    ReportWithrefmFailure(io, withrefm, pass, "");
    return 2;
  }
  // The letter, the count right-aligned under "enzymes", the name: 17 columns before the name
  // leave REBASE's longest supplier names room within 80.
  constexpr const char* kRow = "%-6s %8s  ";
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
  if (const int error = out.Finish()) {
    ReportOutputFailure(io, error);
    return 2;
  }
  return 0;
}

}  // namespace enzsplit::enzcat
