#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "files/file_system.h"
#include "text/line_reader.h"

namespace enzsplit {

// The longest line any input of enzcat may have: REBASE's longest lines (references) are some
// hundreds of bytes, a catalogue's are 80. A longer line, or a NUL byte, is binary data, so an
// endless or binary input is refused within this many bytes rather than read for ever.
inline constexpr std::size_t kLongestTextLine = 65536;

// Opens an input operand for reading: "-" is the program's standard input (read from descriptor
// 0 itself), anything else a path. A descriptor, or -1 with errno.
int OpenInput(FileSystem& files, const std::string& operand);

// "binary data (a NUL byte)", "binary data (Ctrl-Z before the end)" or "a line longer than
// 65536 bytes".
std::string NotTextReason(LineReader::NotText notText);
// What is said after an input's name of bytes that are no text at `line`: ":3: binary data (a
// NUL byte): not a text file", the same words for every input.
std::string NotTextProblem(long line, LineReader::NotText notText);

// Why a text input was not read whole: a failed file call (its errno), bytes that are no text
// (where they stand and why), or what else is said after the input's name (`problem`: ": the
// gzip file is cut short", " is a GenBank file: ...").
struct InputFailure {
  int errorNumber = 0;
  bool notText = false;
  long line = 0;
  LineReader::NotText reason = LineReader::NotText::NulByte;
  std::string problem;

  InputFailure() = default;
  // A failed file call, by its errno.
  explicit InputFailure(int errorNumber) : errorNumber(errorNumber) {}

  explicit operator bool() const { return errorNumber != 0 || notText || !problem.empty(); }
  static InputFailure Binary(long line, LineReader::NotText reason) {
    InputFailure failure;
    failure.notText = true;
    failure.line = line;
    failure.reason = reason;
    return failure;
  }
  static InputFailure Binary(const LineReader& lines) {
    return Binary(lines.lineNumber(), lines.notText());
  }
};

// Where a Ctrl-Z stopped an input's data before the end of the file, if one did.
struct CtrlZStop {
  bool early = false;
  long line = 0;
  std::size_t column = 0;
};

class SourceReader;

// Reads the lines of `source` with the catalogue's line reader in one streaming pass, handing
// each to `visit`, which returns false to stop there; a NUL byte or a line longer than
// kLongestTextLine stops it as binary data. With `ctrlZ` the input is a catalogue: a Ctrl-Z
// ends its data, and `ctrlZ` tells where when before the end of the file; without, a Ctrl-Z
// before the end is binary data. Closes the source at the end (compression/'s ReadInputLines
// reads an input so, whatever its compression).
InputFailure ReadOpenedTextLines(
    SourceReader& source, const std::function<bool(const LineReader&, std::string_view)>& visit,
    CtrlZStop* ctrlZ = nullptr);

// The same, for bytes already read and held in memory.
InputFailure ReadHeldTextLines(
    FileSystem& files, std::string_view bytes,
    const std::function<bool(const LineReader&, std::string_view)>& visit,
    CtrlZStop* ctrlZ = nullptr);

}  // namespace enzsplit
