#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/source_reader.h"

namespace enzsplit {

// The lines of a sequence file, in pieces: a genome may stand on one line of 100 MB, so a line
// is handed out as it is read, at most a buffer at a time. A line ends at LF, CR LF or a CR
// alone, so a file from Windows or an old Mac reads as a Linux one; a Ctrl-Z ends the text, as
// DOS ends a file with it.
class LineSource {
 public:
  enum class Status { Piece, End, Failed };

  explicit LineSource(ByteSource& source) : source_(source) {}
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;

  // The next piece of the current line, or of the next one; `ended` when the line ends after it.
  // A piece that starts a line holds its first kLineStart bytes at least, or the whole line when
  // it is shorter, so what a line starts with can be told from its first piece. Failed: errno
  // is set.
  Status Next(std::string_view& piece, bool& ended);
  // The whole next line, or its first `longest` bytes (`cut` then tells it was longer).
  Status NextLine(std::string& line, std::size_t longest, bool& cut);
  // The 1-based number of the line the last piece came from.
  long lineNumber() const { return lineNumber_; }
  bool atLineStart() const { return atLineStart_; }

  static constexpr std::size_t kLineStart = 64;

 private:
  bool Fill();  // more bytes after those not yet handed out; false on a failed read

  ByteSource& source_;
  char buffer_[262144];
  std::size_t position_ = 0, filled_ = 0;
  bool ended_ = false;       // the source has ended, or a Ctrl-Z ended the text
  bool skipLf_ = false;      // the last line ended at a CR: an LF right after it belongs to it
  bool atLineStart_ = true;  // the next piece starts a line
  long lineNumber_ = 0;
};

}  // namespace enzsplit
