#pragma once

#include <cstddef>

#include "catalogue/enzyme_catalogue.h"
#include "catalogue/source_reader.h"

namespace enzsplit {

// Streams the lines of an open source file by the text rules: a line ends at a CR, at an LF, or
// at CR LF (one line end); Ctrl-Z or the physical end ends the data; a final line without a line
// end is a line, a final line end adds none. A line keeps its first 255 characters; the rest of
// it is skipped.
class LineReader {
 public:
  enum class Status { Line, EndOfData, Failed };

  explicit LineReader(SourceReader& source) : source_(source) {}

  // Reads the next line into `line`. After Failed, the source's failure() tells why.
  Status Next(ReadBuffer& line);

  // Of the line last read: its 1-based number and its whole length before the cut to 255.
  long lineNumber() const { return lineNumber_; }
  std::size_t fullLength() const { return fullLength_; }
  // Whether the line last read ended with a line end (not at a Ctrl-Z or the end of the file).
  bool lastLineEnded() const { return lastLineEnded_; }
  // After EndOfData: the data ended at a Ctrl-Z rather than at the physical end of the file.
  bool endedAtCtrlZ() const { return endedAtCtrlZ_; }

 private:
  SourceReader& source_;
  long lineNumber_ = 0;
  std::size_t fullLength_ = 0;
  bool endedAtCtrlZ_ = false;
  bool lastLineEnded_ = false;
};

}  // namespace enzsplit
