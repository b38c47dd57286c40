#include "enzcat/withrefm_file.h"

#include <unordered_map>

#include "catalogue/source_reader.h"
#include "enzcat/command_io.h"

namespace enzsplit::enzcat {

WithrefmPass ReadWithrefmFile(
    FileSystem& files, const std::string& path,
    const std::function<void(const RebaseRecord&)>& onRecord,
    const std::function<void(const RebaseRecord&, long firstLine)>& onRepeat) {
  SourceReader source(files);
  WithrefmPass pass;
  const auto failed = [&] {
    pass.status = WithrefmPass::Status::Failed;
    pass.errorNumber = source.failure().errorNumber;
    return pass;
  };
  if (!source.Open(path.c_str())) return failed();
  WithrefmReader reader(source);
  RebaseRecord record;
  std::unordered_map<std::string, long> firstLineOfName;
  for (;;) {
    switch (reader.Next(record)) {
      case WithrefmReader::Status::Record: {
        const auto [first, added] = firstLineOfName.try_emplace(record.name, record.nameLine);
        if (added) {
          onRecord(record);
        } else if (onRepeat) {
          onRepeat(record, first->second);
        }
        continue;
      }
      case WithrefmReader::Status::End:
        if (!source.Close()) return failed();
        pass.suppliers = reader.suppliers();
        return pass;
      case WithrefmReader::Status::Malformed:
        pass.status = WithrefmPass::Status::Malformed;
        pass.error = reader.error();
        return pass;
      case WithrefmReader::Status::Failed:
        return failed();
    }
  }
}

void ReportWithrefmFailure(const CommandIo& io, const std::string& path, const WithrefmPass& pass,
                           std::string_view consequence) {
  if (pass.status == WithrefmPass::Status::Failed) {
    ReportSystemError(io, path, pass.errorNumber);
    return;
  }
  const std::string where =
      pass.error.line > 0 ? path + ":" + std::to_string(pass.error.line) + ": " : path + ": ";
  Say(io,
      where + "not a withrefm file as expected: " + pass.error.message + std::string(consequence));
}

}  // namespace enzsplit::enzcat
