#include "enzcat/withrefm_file.h"

#include "catalogue/source_reader.h"
#include "enzcat/command_io.h"
#include "enzcat/record_names.h"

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
  RecordNames names;
  for (;;) {
    switch (reader.Next(record)) {
      case WithrefmReader::Status::Record: {
        if (const long first = names.FirstLineOf(record.name, record.nameLine); first == 0) {
          onRecord(record);
        } else if (onRepeat) {
          onRepeat(record, first);
        }
        continue;
      }
      case WithrefmReader::Status::End:
        if (!source.Close()) return failed();
        pass.suppliers = reader.suppliers();
        pass.namesUntracked = names.full();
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
