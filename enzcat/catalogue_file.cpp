#include "enzcat/catalogue_file.h"

#include "catalogue/enzyme_catalogue.h"
#include "catalogue/source_reader.h"

namespace enzsplit::enzcat {

int ReadCatalogue(FileSystem& files, const std::string& path,
                  const std::function<void(const LineReader&, std::string_view)>& visit,
                  CtrlZ& ctrlZ) {
  SourceReader source(files);
  if (!source.Open(path.c_str())) return source.failure().errorNumber;
  LineReader lines(source);
  ReadBuffer line;
  for (;;) {
    const LineReader::Status status = lines.Next(line);
    if (status == LineReader::Status::Failed) return source.failure().errorNumber;
    if (status == LineReader::Status::EndOfData) break;
    visit(lines, line.view());
  }
  if (lines.endedAtCtrlZ()) {
    source.Advance();
    int next;
    if (!source.Peek(next)) return source.failure().errorNumber;
    ctrlZ.early = next != SourceReader::kEnd;
    if (lines.lastLineEnded() || lines.lineNumber() == 0) {
      ctrlZ.line = lines.lineNumber() + 1;
      ctrlZ.column = 1;
    } else {
      ctrlZ.line = lines.lineNumber();
      ctrlZ.column = lines.fullLength() + 1;
    }
  }
  if (!source.Close()) return source.failure().errorNumber;
  return 0;
}

std::string_view NameOf(std::string_view line) {
  std::string_view name = line.substr(0, kSequenceColumn - 1);
  const std::size_t last = name.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1);
}

std::string_view WrittenSequence(std::string_view line) {
  if (line.size() < kSequenceColumn) return {};
  std::string_view sequence = line.substr(kSequenceColumn - 1, EntrySite::kCapacity);
  return sequence.substr(0, sequence.find(' '));
}

}  // namespace enzsplit::enzcat
