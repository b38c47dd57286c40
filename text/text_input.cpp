/*
 * Runs a source's lines past a visitor and turns a failed read or close, or bytes that are no
 * text, into an InputFailure, which is empty on success. The wording functions build the message
 * for input that is not text. Whether ctrlZ is null decides how the line reader treats a Ctrl-Z,
 * and held bytes take the same path through a local SourceReader.
 */
#include "text/text_input.h"

#include "text/source_reader.h"

namespace enzsplit {

int OpenInput(FileSystem& files, const std::string& operand) {
  return operand == "-" ? files.OpenStandardInput() : files.OpenForReading(operand.c_str());
}

std::string NotTextReason(LineReader::NotText notText) {
  if (notText == LineReader::NotText::NulByte) return "binary data (a NUL byte)";
  if (notText == LineReader::NotText::CtrlZ) return "binary data (Ctrl-Z before the end)";
  return "a line longer than " + std::to_string(kLongestTextLine) + " bytes";
}

std::string NotTextProblem(long line, LineReader::NotText notText) {
  // Appended a piece at a time: GCC 12 at -O3 takes ":" + std::to_string(line) for an overlapping
  // copy (-Wrestrict).
  std::string text(":");
  text += std::to_string(line);
  text += ": ";
  text += NotTextReason(notText);
  text += ": not a text file";
  return text;
}

InputFailure ReadOpenedTextLines(
    SourceReader& source, const std::function<bool(const LineReader&, std::string_view)>& visit,
    CtrlZStop* ctrlZ) {
  const auto failed = [&] { return InputFailure{source.failure().errorNumber}; };
  // Ctrl-Z ends the data of a catalogue only; in any other text it is binary data.
  LineReader lines(source, kLongestTextLine,
                   ctrlZ != nullptr ? LineReader::CtrlZ::EndsData : LineReader::CtrlZ::Binary);
  ReadBuffer line;
  for (;;) {
    const LineReader::Status status = lines.Next(line);
    if (status == LineReader::Status::Failed) return failed();
    if (status == LineReader::Status::Binary) return InputFailure::Binary(lines);
    if (status == LineReader::Status::EndOfData) break;
    // A visitor that stops early yields an empty failure, and the Ctrl-Z report and Close are both
    // skipped.
    if (!visit(lines, line.view())) return {};
  }
  if (ctrlZ != nullptr && lines.endedAtCtrlZ()) {
    // Looking past the Ctrl-Z may read more, so it comes before Close.
    if (!lines.BytesAfterCtrlZ(ctrlZ->early)) return failed();
    if (lines.lastLineEnded() || lines.lineNumber() == 0) {
      ctrlZ->line = lines.lineNumber() + 1;
      ctrlZ->column = 1;
    } else {
      ctrlZ->line = lines.lineNumber();
      ctrlZ->column = lines.fullLength() + 1;
    }
  }
  if (!source.Close()) return failed();
  return {};
}

InputFailure ReadHeldTextLines(
    FileSystem& files, std::string_view bytes,
    const std::function<bool(const LineReader&, std::string_view)>& visit, CtrlZStop* ctrlZ) {
  SourceReader source(files);
  source.OpenHeld(bytes);
  return ReadOpenedTextLines(source, visit, ctrlZ);
}

}  // namespace enzsplit
