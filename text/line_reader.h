#pragma once

#include <cstddef>

#include "text/bounded_text.h"
#include "text/source_reader.h"

namespace enzsplit {

using ReadBuffer = BoundedText<255>;  // a line as read

// Streams the lines of an open source file by the text rules: a line ends at a CR, at an LF, or
// at CR LF (one line end); Ctrl-Z or the physical end ends the data; a final line without a line
// end is a line, a final line end adds none. A line keeps its first 255 characters; the rest of
// it is skipped.
//
// A reader made with a longest line judges the input as text while it reads: a NUL byte, or a
// line longer than that, ends the reading at once with Binary, so that binary data or an
// endless stream (/dev/zero) is known within a bounded number of bytes.
//
// Ctrl-Z ends the data of a catalogue, as DOS wrote it. For any other text (`CtrlZ::Binary`)
// it is binary data, unless it is the file's very last byte, as DOS tools leave it.
class LineReader {
 public:
  enum class Status { Line, EndOfData, Failed, Binary };
  enum class NotText { NulByte, LongLine, CtrlZ };
  enum class CtrlZ { EndsData, Binary };

  explicit LineReader(SourceReader& source, std::size_t longestLine = 0,
                      CtrlZ ctrlZ = CtrlZ::EndsData)
      : source_(source), longestLine_(longestLine), ctrlZ_(ctrlZ) {}

  // Reads the next line into `line`. After Failed, the source's failure() tells why; after
  // Binary, notText() does, and lineNumber() is the line it was met on.
  Status Next(ReadBuffer& line);

 private:
  // At a Ctrl-Z: the end of the data, or binary data when it is not the file's last byte.
  Status AtCtrlZ(bool startOfLine);

 public:
  // Of the line last read: its 1-based number and its whole length before the cut to 255.
  long lineNumber() const { return lineNumber_; }
  std::size_t fullLength() const { return fullLength_; }
  // Whether the line last read ended with a line end (not at a Ctrl-Z or the end of the file).
  bool lastLineEnded() const { return lastLineEnded_; }
  // After EndOfData: the data ended at a Ctrl-Z rather than at the physical end of the file
  // (with CtrlZ::Binary: the Ctrl-Z was the file's last byte).
  bool endedAtCtrlZ() const { return endedAtCtrlZ_; }
  NotText notText() const { return notText_; }

 private:
  SourceReader& source_;
  std::size_t longestLine_;  // 0: lines of any length, any bytes
  CtrlZ ctrlZ_;
  NotText notText_ = NotText::NulByte;
  long lineNumber_ = 0;
  std::size_t fullLength_ = 0;
  bool endedAtCtrlZ_ = false;
  bool lastLineEnded_ = false;
};

}  // namespace enzsplit
