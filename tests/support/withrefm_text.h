#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rebase/withrefm_file.h"
#include "rebase/withrefm_reader.h"
#include "tests/support/memory_file_system.h"

namespace enzsplit::enzcat {

// A record with all eight tags, as REBASE writes every one.
inline std::string WithrefmRecord(const std::string& name, const std::string& site,
                                  const std::string& sources = "", const std::string& end = "\n") {
  std::string text = "<1>" + name + end + "<2>" + end + "<3>" + site + end;
  for (const char* tag : {"<4>", "<5>", "<6>"}) text += tag + end;
  return text + "<7>" + sources + end + "<8>" + end;
}

// A whole withrefm text, or one in EMBOSS's layout, read as the commands read it (a repeated name
// keeps its first record): its records, or the error it stops at.
struct WithrefmContents {
  std::vector<RebaseRecord> records;
  std::optional<WithrefmError> error;
  std::vector<Supplier> suppliers;
};

inline WithrefmContents ReadWithrefmText(std::string_view text, std::size_t readLimit = 0) {
  MemoryFileSystem files;
  files.SetFile("withrefm", std::string(text));
  files.SetReadLimit(readLimit);
  WithrefmContents contents;
  const WithrefmPass pass = ReadWithrefmFile(
      files, "withrefm", [&](const RebaseRecord& record) { contents.records.push_back(record); });
  if (pass.status == WithrefmPass::Status::Read) {
    contents.suppliers = pass.suppliers;
  } else if (pass.status == WithrefmPass::Status::WrongKind) {
    // Refused before a record, for what the front door took it for.
    contents.error = pass.format.kind == InputKind::Binary
                         ? WithrefmError{pass.format.line, NotTextReason(pass.format.notText)}
                         : WithrefmError{0, std::string(KindName(pass.format.kind))};
  } else {
    contents.error = pass.error;
  }
  return contents;
}

}  // namespace enzsplit::enzcat
