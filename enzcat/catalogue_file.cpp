#include "enzcat/catalogue_file.h"

#include "catalogue/enzyme_catalogue.h"
#include "catalogue/source_reader.h"

namespace enzsplit::enzcat {

InputFailure ReadCatalogue(FileSystem& files, const std::string& path,
                           const std::function<void(const LineReader&, std::string_view)>& visit,
                           CtrlZ& ctrlZ, long lineLimit) {
  SourceReader source(files);
  const auto failed = [&] { return InputFailure{source.failure().errorNumber}; };
  if (!source.Open(path.c_str())) return failed();
  LineReader lines(source, kLongestTextLine);
  ReadBuffer line;
  for (;;) {
    const LineReader::Status status = lines.Next(line);
    if (status == LineReader::Status::Failed) return failed();
    if (status == LineReader::Status::Binary) return InputFailure::Binary(lines);
    if (status == LineReader::Status::EndOfData) break;
    visit(lines, line.view());
    if (lineLimit > 0 && lines.lineNumber() > lineLimit) return {};
  }
  if (lines.endedAtCtrlZ()) {
    source.Advance();
    int next;
    if (!source.Peek(next)) return failed();
    ctrlZ.early = next != SourceReader::kEnd;
    if (lines.lastLineEnded() || lines.lineNumber() == 0) {
      ctrlZ.line = lines.lineNumber() + 1;
      ctrlZ.column = 1;
    } else {
      ctrlZ.line = lines.lineNumber();
      ctrlZ.column = lines.fullLength() + 1;
    }
  }
  if (!source.Close()) return failed();
  return {};
}

std::string_view NameOf(std::string_view line) {
  std::string_view name = line.substr(0, kSequenceColumn - 1);
  const std::size_t last = name.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1);
}

std::string_view SiteColumns(std::string_view line) {
  if (line.size() < kSequenceColumn) return {};
  return line.substr(kSequenceColumn - 1, EntrySite::kCapacity);
}

}  // namespace enzsplit::enzcat
