#include "text/line_reader.h"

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
    if (byte == kCtrlZ && ctrlZ_ == CtrlZ::Binary) {
      const Status status = AtCtrlZ(false);
      if (status != Status::EndOfData) return status;
      lastLineEnded_ = false;
      return Status::Line;  // the last line, ended by the file's last byte
    }
    if (EndsData(byte) || EndsLine(byte)) break;
    if (longestLine_ != 0 && (byte == 0 || fullLength_ == longestLine_)) {
      notText_ = byte == 0 ? NotText::NulByte : NotText::LongLine;
      return Status::Binary;
    }
    line.Append(static_cast<char>(byte));
    ++fullLength_;
    source_.Advance();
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
