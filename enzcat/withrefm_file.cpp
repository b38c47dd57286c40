#include "enzcat/withrefm_file.h"

#include <unistd.h>

#include "catalogue/file_system.h"
#include "catalogue/source_reader.h"
#include "enzcat/text_file.h"
#include "text/visible_text.h"

namespace enzsplit::enzcat {

WithrefmPass ReadWithrefmFile(const std::string& path,
                              const std::function<void(const RebaseRecord&)>& onRecord) {
  PosixFileSystem files;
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
  for (;;) {
    switch (reader.Next(record)) {
      case WithrefmReader::Status::Record:
        onRecord(record);
        continue;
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

void ReportWithrefmFailure(const std::string& path, const WithrefmPass& pass,
                           std::string_view consequence) {
  if (pass.status == WithrefmPass::Status::Failed) {
    ReportSystemError(path, pass.errorNumber);
    return;
  }
  const std::string where =
      pass.error.line > 0 ? path + ":" + std::to_string(pass.error.line) + ": " : path + ": ";
  WriteAll(STDERR_FILENO, VisibleText(where + "not a withrefm file as expected: " +
                                      pass.error.message + std::string(consequence)) +
                              "\n");
}

}  // namespace enzsplit::enzcat
