#include "text/line_reader.h"

#include <algorithm>
#include <string_view>

namespace enzsplit {
namespace {

constexpr int kCarriageReturn = 13;
constexpr int kLineFeed = 10;
constexpr int kCtrlZ = 26;

bool EndsData(int byte) {
  return byte == SourceReader::kEnd || byte == kCtrlZ;
}

bool EndsLine(int byte) {
  return byte == kCarriageReturn || byte == kLineFeed;
}

// A line end or Ctrl-Z, and a NUL byte where the text is judged: a byte the reader decides on by
// itself.
bool NeedsALook(char c, bool judging) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= kCtrlZ &&
         (byte == kCarriageReturn || byte == kLineFeed || byte == kCtrlZ || (judging && byte == 0));
}

}  // namespace

LineReader::Status LineReader::AtCtrlZ(bool startOfLine) {
  endedAtCtrlZ_ = true;
  if (ctrlZ_ == CtrlZ::EndsData) return Status::EndOfData;
  source_.Advance();
  int next;
  if (!source_.Peek(next)) return Status::Failed;
  if (next == SourceReader::kEnd) return Status::EndOfData;
  if (startOfLine) {
    ++lineNumber_;
    fullLength_ = 0;
  }
  notText_ = NotText::CtrlZ;
  return Status::Binary;
}

LineReader::Status LineReader::Next(ReadBuffer& line) {
  line.Clear();
  int byte;
  if (!source_.Peek(byte)) return Status::Failed;
  if (byte == kCtrlZ) return AtCtrlZ(true);
  if (EndsData(byte)) {
    endedAtCtrlZ_ = false;
    return Status::EndOfData;
  }
  ++lineNumber_;
  fullLength_ = 0;
  // The line up to its end; characters past the first 255 are counted but not kept.
  for (;;) {
    if (!source_.Peek(byte)) return Status::Failed;
    // The ordinary bytes already read ahead are taken at once; a byte that may end the line or
    // the data, or one past the longest line, is looked at by itself below.
    const std::string_view ahead = source_.ReadAhead();
    const std::size_t room =
        longestLine_ != 0 ? std::min(ahead.size(), longestLine_ - fullLength_) : ahead.size();
    std::size_t ordinary = 0;
    while (ordinary < room && !NeedsALook(ahead[ordinary], longestLine_ != 0)) ++ordinary;
    if (ordinary > 0) {
      line.Append(ahead.substr(0, ordinary));
      fullLength_ += ordinary;
      source_.Advance(ordinary);
      continue;
    }
    if (byte == kCtrlZ && ctrlZ_ == CtrlZ::Binary) {
      const Status status = AtCtrlZ(false);
      if (status != Status::EndOfData) return status;
      lastLineEnded_ = false;
      return Status::Line;  // the last line, ended by the file's last byte
    }
    if (EndsData(byte) || EndsLine(byte)) break;
    // Left only where the text is judged: a NUL byte, or a byte past the longest line.
    notText_ = byte == 0 ? NotText::NulByte : NotText::LongLine;
    return Status::Binary;
  }
  // The line end: CR, LF, or CR LF. A Ctrl-Z or the end stays for the next call.
  lastLineEnded_ = EndsLine(byte);
  if (byte == kCarriageReturn) {
    source_.Advance();
    if (!source_.Peek(byte)) return Status::Failed;
    if (byte == kLineFeed) source_.Advance();
  } else if (byte == kLineFeed) {
    source_.Advance();
  }
  return Status::Line;
}

}  // namespace enzsplit
