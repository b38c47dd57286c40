#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/line_reader.h"
#include "text/source_reader.h"

namespace enzsplit {

// The lines of a sequence file, in pieces: a genome may stand on one line of 100 MB, so a line
// is handed out as it is read, at most a buffer at a time. A line ends at LF, CR LF or a CR
// alone, so a file from Windows or an old Mac reads as a Linux one. The text rules of every
// input but a catalogue hold: a NUL byte is binary data, and so is a Ctrl-Z unless it is the
// text's very last byte (as DOS tools leave it), so that nothing after one is lost unsaid.
class LineSource {
 public:
  enum class Status { Piece, End, Failed };

  explicit LineSource(ByteSource& source) : source_(source) {}
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;

  // The next piece of the current line, or of the next one; `ended` when the line ends after it.
  // A piece that starts a line holds its first kLineStart bytes at least, or the whole line when
  // it is shorter, so what a line starts with can be told from its first piece. Failed: errno
  // is set, or notText() tells the binary data met (on line lineNumber()).
  Status Next(std::string_view& piece, bool& ended);
  // The whole next line, or its first `longest` bytes (`cut` then tells it was longer).
  Status NextLine(std::string& line, std::size_t longest, bool& cut);
  // The 1-based number of the line the last piece came from.
  long lineNumber() const { return lineNumber_; }
  bool atLineStart() const { return atLineStart_; }
  // After Failed: the byte that is no text (a NUL, or a Ctrl-Z before the end), if one was.
  std::optional<LineReader::NotText> notText() const { return reached_ ? stop_ : std::nullopt; }

  static constexpr std::size_t kLineStart = 64;

 private:
  bool Fill();  // more bytes after those not yet handed out; false on a failed read
  // Looks for a byte that is no text among the `count` bytes just read at `from`: the text is
  // cut before it. False on a failed read (past a Ctrl-Z, to tell whether it was the last).
  bool Judge(std::size_t from, std::size_t count);

  ByteSource& source_;
  char buffer_[262144];
  std::size_t position_ = 0, filled_ = 0;
  bool ended_ = false;  // the source has ended, or bytes that are no text cut it
  std::optional<LineReader::NotText> stop_;  // what cut the text, handed out once reached
  bool reached_ = false;                     // every byte before the stop is handed out
  bool skipLf_ = false;      // the last line ended at a CR: an LF right after it belongs to it
  bool atLineStart_ = true;  // the next piece starts a line
  long lineNumber_ = 0;
};

}  // namespace enzsplit
