#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "enzcat/withrefm_reader.h"
#include "files/memory_file_system.h"

namespace enzsplit::enzcat {

// A record with all eight tags, as REBASE writes every one.
inline std::string WithrefmRecord(const std::string& name, const std::string& site,
                                  const std::string& sources = "", const std::string& end = "\n") {
  std::string text = "<1>" + name + end + "<2>" + end + "<3>" + site + end;
  for (const char* tag : {"<4>", "<5>", "<6>"}) text += tag + end;
  return text + "<7>" + sources + end + "<8>" + end;
}

// A whole withrefm text read through the streaming reader: its records, or the error it stops at.
struct WithrefmContents {
  std::vector<RebaseRecord> records;
  std::optional<WithrefmError> error;
  std::vector<Supplier> suppliers;
};

inline WithrefmContents ReadWithrefmText(std::string_view text, std::size_t readLimit = 0) {
  MemoryFileSystem files;
  files.SetFile("withrefm", std::string(text));
  files.SetReadLimit(readLimit);
  SourceReader source(files);
  WithrefmContents contents;
  if (!source.Open("withrefm")) return contents;
  WithrefmReader reader(source);
  RebaseRecord record;
  for (;;) {
    switch (reader.Next(record)) {
      case WithrefmReader::Status::Record:
        contents.records.push_back(record);
        continue;
      case WithrefmReader::Status::End:
        contents.suppliers = reader.suppliers();
        return contents;
      case WithrefmReader::Status::Malformed:
      case WithrefmReader::Status::Failed:
        contents.error = reader.error();
        return contents;
    }
  }
}

}  // namespace enzsplit::enzcat
