#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "text/bounded_text.h"
#include "text/source_reader.h"

namespace enzsplit {

using ReadBuffer = BoundedText<255>;  // a line as read

// The one reader of the line rules, over an open source: a line ends at a CR, at an LF, or at
// CR LF (one line end); Ctrl-Z or the physical end ends the data; a final line without a line
// end is a line, a final line end adds none. It hands out a line in either of two ways: whole,
// bounded (a catalogue's first 255 characters, the rest counted; a header line's first so many
// bytes), or in pieces as they are read, at most the source's buffer at a time, since a genome
// may stand on one line of 100 MB.
//
// A reader made with a longest line judges the input as text while it reads: a NUL byte, or a
// line longer than that, ends the reading at once with Binary, so that binary data or an
// endless stream (/dev/zero) is known within a bounded number of bytes. With kAnyLength only
// the bytes are judged (a sequence file's lines have no bound).
//
// Ctrl-Z ends the data of a catalogue, as DOS wrote it. For any other text (`CtrlZ::Binary`)
// it is binary data, unless it is the file's very last byte, as DOS tools leave it.
class LineReader {
 public:
  // Line: a line, or in pieces a piece of one.
  enum class Status { Line, EndOfData, Failed, Binary };
  enum class NotText { NulByte, LongLine, CtrlZ };
  enum class CtrlZ { EndsData, Binary };
  static constexpr std::size_t kAnyLength = std::numeric_limits<std::size_t>::max();
  // A piece that starts a line holds at least this many of its first bytes, or the whole line
  // when it is shorter, so what a line starts with can be told from its first piece.
  static constexpr std::size_t kLineStart = 64;

  explicit LineReader(SourceReader& source, std::size_t longestLine = 0,
                      CtrlZ ctrlZ = CtrlZ::EndsData)
      : source_(source),
        judged_(longestLine != 0),
        longest_(judged_ ? longestLine : kAnyLength),
        ctrlZ_(ctrlZ) {}
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Reads the next line into `line`, its first 255 characters. After Failed, the source's
  // failure() tells why; after Binary, notText() does, and lineNumber() is the line it was met on.
  Status Next(ReadBuffer& line);
  // The next line whole, or its first `longest` bytes (`cut` then tells it was longer).
  Status Next(std::string& line, std::size_t longest, bool& cut);
  // The next piece of the current line, or of the next one; `ended` when the line ends with it.
  Status NextPiece(std::string_view& piece, bool& ended);
  // The rest of the line the last piece came from, appended to `line` as far as `longest`
  // bytes (`cut` set when it was longer), or passed over; nothing when that piece ended it.
  Status AppendRest(std::string& line, std::size_t longest, bool& cut) {
    return atLineStart_ ? Status::Line : AppendRestOfLine(line, longest, cut);
  }
  Status SkipRest() { return atLineStart_ ? Status::Line : SkipRestOfLine(); }

  // Of the line last read: its 1-based number and its whole length before any cut (in pieces:
  // of the pieces handed out so far).
  long lineNumber() const { return lineNumber_; }
  std::size_t fullLength() const { return fullLength_; }
  // Whether the line last read ended with a line end (not at a Ctrl-Z or the end of the file).
  bool lastLineEnded() const { return lastLineEnded_; }
  // After EndOfData: the data ended at a Ctrl-Z rather than at the physical end of the file
  // (with CtrlZ::Binary: the Ctrl-Z was the file's last byte).
  bool endedAtCtrlZ() const { return endedAtCtrlZ_; }
  // After EndOfData at a Ctrl-Z: whether any byte follows it; false on a failed read.
  bool BytesAfterCtrlZ(bool& more);
  NotText notText() const { return notText_; }
  // After Failed: the failed read.
  const FileFailure& failure() const { return source_.failure(); }

 private:
  // Where the next CR or LF ahead stands: its offset from ahead_, or, when not found, how many
  // bytes ahead are known to hold none.
  struct NextByte {
    std::size_t at = 0;
    bool found = false;
    // Looks on among the `clean` bytes at `ahead`, from where it was left.
    void Seek(const char* ahead, std::size_t clean, char c);
    void Consumed(std::size_t count);
  };

  Status AppendRestOfLine(std::string& line, std::size_t longest, bool& cut);
  Status SkipRestOfLine();
  // Reads more, as few clean bytes are ahead, and judges those read.
  bool Fill();
  // The source's reading brought to ahead_, then at least `least` bytes ahead of it.
  bool FillSource(std::size_t least);
  void Sync();
  std::size_t BytesAhead() const {
    const std::string_view all = source_.ReadAhead();
    return all.size() - static_cast<std::size_t>(ahead_ - all.data());
  }
  // Moves `clean_` past the bytes ahead that may be handed out, up to a NUL (when judged) or
  // Ctrl-Z: the stop, where the text's lines end.
  void Judge();
  void Consume(std::size_t count);
  // With no clean byte ahead: the end of the data, or the stop and what it means.
  Status AtStop(std::string_view& piece, bool& ended);
  // The Ctrl-Z at the stop ends the data: always with CtrlZ::EndsData, as the file's last byte
  // otherwise. False on a failed read, to tell.
  bool CtrlZEnds(bool& ends);
  Status NotTextFound(NotText why);

  SourceReader& source_;
  bool judged_;          // a NUL byte or a line longer than longest_ is binary data
  std::size_t longest_;  // kAnyLength when lines may be of any length
  CtrlZ ctrlZ_;
  // The next byte to hand out, in the source's buffer: its reading is brought up to it before
  // it reads on.
  const char* ahead_ = nullptr;
  std::size_t clean_ = 0;   // bytes ahead before the stop, or all read when none is found
  bool stopFound_ = false;  // a NUL or Ctrl-Z stands at offset clean_ ahead
  NextByte cr_, lf_;
  bool skipLf_ = false;      // the last line ended at a CR: an LF right after it belongs to it
  bool atLineStart_ = true;  // the next piece starts a line
  bool binary_ = false;      // Binary was returned: the reading is over
  NotText notText_ = NotText::NulByte;
  long lineNumber_ = 0;
  std::size_t fullLength_ = 0;
  bool endedAtCtrlZ_ = false;
  bool lastLineEnded_ = false;
};

}  // namespace enzsplit
