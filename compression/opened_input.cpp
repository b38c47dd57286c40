/*
 * Opens an input, tells its format from its first bytes and hands its lines to a visitor.
 * OpenInputFile leaves either a text or a failure in the OpenedInput, and ReadInputLines returns
 * that failure before it touches the text. Failed reads of the text go through ReadFailure in
 * both, so damage is worded alike wherever it is met.
 */
#include "compression/opened_input.h"

#include <cerrno>

#include "text/source_reader.h"

namespace enzsplit {

OpenedInput OpenInputFile(FileSystem& files, const std::string& operand) {
  OpenedInput input;
  input.files = &files;
  const int fd = OpenInput(files, operand);
  if (fd < 0) {
    input.failure = InputFailure{errno};
    return input;
  }
  auto text = std::make_unique<InputText>(files, fd);
  if (const int error = text->Start()) {
    input.failure = InputFailure{error};
    return input;
  }
  input.format.compression = text->compression();
  // A read that fails after some bytes fails again where reading reaches it, after the lines
  // before it.
  std::string_view start;
  if (!text->Peek(kLookedAt, start) && start.empty()) {
    input.failure = ReadFailure(*text, errno);
    return input;
  }
  // FormatOfText gives a whole new format, so the compression told from the raw bytes is kept
  // aside and put back.
  const Compression compression = input.format.compression;
  input.format = FormatOfText(start);
  input.format.compression = compression;
  input.text = std::move(text);
  return input;
}

InputFailure ReadFailure(const InputText& text, int errorNumber) {
  // EBADMSG from an uncompressed input did not come from a decoder, so it stays a plain errno.
  if (errorNumber == EBADMSG && text.compression() != Compression::None) {
    InputFailure failure;
    failure.problem = ": " + CompressedFileProblem(text.compression(), text.damage());
    return failure;
  }
  return InputFailure{errorNumber};
}

InputFailure ReadInputLines(OpenedInput& input, const LineVisit& visit, CtrlZStop* ctrlZ) {
  if (!input) return input.failure;
  if (input.format.kind == InputKind::Binary) {
    return InputFailure::Binary(input.format.line, input.format.notText);
  }
  SourceReader source(*input.files);
  source.OpenSource(*input.text);
  const InputFailure failure = ReadOpenedTextLines(source, visit, ctrlZ);
  // Only a failure with an errno is translated; one without goes back as it is.
  if (failure.errorNumber != 0) return ReadFailure(*input.text, failure.errorNumber);
  if (failure) return failure;
  if (input.text->Close() != 0) return InputFailure{errno};
  return {};
}

InputFailure ReadInputLines(FileSystem& files, const std::string& operand, const LineVisit& visit,
                            CtrlZStop* ctrlZ) {
  OpenedInput input = OpenInputFile(files, operand);
  return ReadInputLines(input, visit, ctrlZ);
}

}  // namespace enzsplit
