#include "enzcat/text_input.h"

namespace enzsplit::enzcat {

std::string NotTextReason(LineReader::NotText notText) {
  if (notText == LineReader::NotText::NulByte) return "binary data (a NUL byte)";
  return "a line longer than " + std::to_string(kLongestTextLine) + " bytes";
}

void ReportInputFailure(const CommandIo& io, std::string_view path, const InputFailure& failure,
                        std::string_view consequence) {
  if (!failure.notText) {
    ReportSystemError(io, path, failure.errorNumber);
    return;
  }
  ReportProblem(io, std::string(path) + ":" + std::to_string(failure.line) + ": " +
                        NotTextReason(failure.reason) + ": not a text file" +
                        std::string(consequence));
}

}  // namespace enzsplit::enzcat
