#include "text/line_reader.h"

#include <algorithm>
#include <cstring>

namespace enzsplit {
namespace {

constexpr char kCtrlZ = '\x1a';

// The offset of `c` in `bytes` from `from`, or bytes.size().
std::size_t Find(std::string_view bytes, std::size_t from, char c) {
  if (from >= bytes.size()) return bytes.size();
  const void* found = std::memchr(bytes.data() + from, c, bytes.size() - from);
  return found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data())
               : bytes.size();
}

}  // namespace

void LineReader::Sync() {
  if (ahead_ == nullptr) return;  // nothing read yet
  source_.Advance(static_cast<std::size_t>(ahead_ - source_.ReadAhead().data()));
}

bool LineReader::FillSource(std::size_t least) {
  Sync();
  const bool filled = source_.Fill(least);
  ahead_ = source_.ReadAhead().data();
  return filled;
}

bool LineReader::Fill() {
  if (stopFound_) return true;
  if (!FillSource(kLineStart)) return false;
  if (source_.ReadAhead().size() > clean_) Judge();
  return true;
}

void LineReader::Judge() {
  const std::string_view ahead = source_.ReadAhead();
  std::size_t stop = Find(ahead, clean_, kCtrlZ);
  if (judged_) stop = Find(ahead.substr(0, stop), clean_, '\0');
  clean_ = stop;
  stopFound_ = stop < ahead.size();
}

void LineReader::NextByte::Seek(const char* ahead, std::size_t clean, char c) {
  if (found || at == clean) return;
  const void* byte = std::memchr(ahead + at, c, clean - at);
  found = byte != nullptr;
  at = found ? static_cast<std::size_t>(static_cast<const char*>(byte) - ahead) : clean;
}

void LineReader::NextByte::Consumed(std::size_t count) {
  if (found && at < count) {  // the byte itself is consumed
    found = false;
    at = 0;
  } else {
    at = at > count ? at - count : 0;
  }
}

void LineReader::Consume(std::size_t count) {
  ahead_ += count;
  clean_ -= count;
  cr_.Consumed(count);
  lf_.Consumed(count);
}

LineReader::Status LineReader::NotTextFound(NotText why) {
  notText_ = why;
  binary_ = true;
  clean_ = 0;  // nothing more is handed out
  stopFound_ = true;
  return Status::Binary;
}

LineReader::Status LineReader::NextPiece(std::string_view& piece, bool& ended) {
  if (clean_ < kLineStart && !Fill()) return Status::Failed;
  if (skipLf_ && clean_ > 0) {
    skipLf_ = false;
    if (*ahead_ == '\n') {
      Consume(1);
      if (clean_ < kLineStart && !Fill()) return Status::Failed;
    }
  }
  if (clean_ == 0) return AtStop(piece, ended);
  const char* const ahead = ahead_;
  // The clean bytes are looked at once for each of CR and LF, where the one is found and where
  // the other is not, however the lines end.
  cr_.Seek(ahead, clean_, '\r');
  lf_.Seek(ahead, clean_, '\n');
  const std::size_t size = std::min(cr_.at, lf_.at);
  if (atLineStart_) {
    ++lineNumber_;
    fullLength_ = 0;
  }
  atLineStart_ = false;
  if (size > longest_ - fullLength_) return NotTextFound(NotText::LongLine);
  piece = std::string_view(ahead, size);  // stays valid: consuming moves no byte
  fullLength_ += size;
  if (size < clean_) {  // a line end, consumed with the line; the other byte stands past it
    const std::size_t used = size + 1;
    ahead_ += used;
    clean_ -= used;
    skipLf_ = size == cr_.at;
    NextByte& end = skipLf_ ? cr_ : lf_;
    NextByte& other = skipLf_ ? lf_ : cr_;
    end = {};
    other.at -= used;
    ended = atLineStart_ = lastLineEnded_ = true;
    return Status::Line;
  }
  // No line end among the bytes ahead: they are a piece, the line's last when the data ends
  // right after them.
  bool ends = source_.atEnd();
  if (stopFound_ && !CtrlZEnds(ends)) return Status::Failed;
  Consume(size);
  ended = atLineStart_ = ends;
  if (ends) lastLineEnded_ = false;
  return Status::Line;
}

bool LineReader::CtrlZEnds(bool& ends) {
  ends = false;
  if (ahead_[clean_] != kCtrlZ) return true;  // a NUL byte
  if (ctrlZ_ == CtrlZ::EndsData) {
    ends = true;
    return true;
  }
  // Whether it is the last byte is told without reading on when the bytes ahead already tell.
  if (BytesAhead() > clean_ + 1) return true;
  if (clean_ == 0 && !FillSource(2)) return false;
  ends = source_.atEnd() && BytesAhead() == clean_ + 1;
  return true;
}

LineReader::Status LineReader::AtStop(std::string_view& piece, bool& ended) {
  if (binary_) return Status::Binary;
  bool ends = !stopFound_;
  if (stopFound_ && !CtrlZEnds(ends)) return Status::Failed;
  if (ends) {
    if (!atLineStart_) {  // a last line without its line end
      atLineStart_ = true;
      lastLineEnded_ = false;
      piece = {};
      ended = true;
      return Status::Line;
    }
    endedAtCtrlZ_ = stopFound_;
    return Status::EndOfData;
  }
  // The byte that is no text, on the line it stands on.
  if (atLineStart_) {
    ++lineNumber_;
    fullLength_ = 0;
  }
  atLineStart_ = false;
  return NotTextFound(*ahead_ == kCtrlZ ? NotText::CtrlZ : NotText::NulByte);
}

bool LineReader::BytesAfterCtrlZ(bool& more) {
  if (!FillSource(2)) return false;
  more = BytesAhead() > 1;
  return true;
}

LineReader::Status LineReader::Next(ReadBuffer& line) {
  line.Clear();
  std::string_view piece;
  bool ended = false;
  do {
    const Status status = NextPiece(piece, ended);
    if (status != Status::Line) return status;
    line.Append(piece);
  } while (!ended);
  return Status::Line;
}

LineReader::Status LineReader::Next(std::string& line, std::size_t longest, bool& cut) {
  line.clear();
  cut = false;
  std::string_view piece;
  bool ended = false;
  const Status status = NextPiece(piece, ended);
  if (status != Status::Line) return status;
  line.append(piece.substr(0, longest));
  cut = piece.size() > longest;
  return AppendRest(line, longest, cut);
}

LineReader::Status LineReader::AppendRestOfLine(std::string& line, std::size_t longest, bool& cut) {
  while (!atLineStart_) {
    std::string_view piece;
    bool ended = false;
    const Status status = NextPiece(piece, ended);
    if (status != Status::Line) return status;
    const std::size_t room = longest - std::min(longest, line.size());
    if (piece.size() > room) cut = true;
    line.append(piece.substr(0, room));
  }
  return Status::Line;
}

LineReader::Status LineReader::SkipRestOfLine() {
  while (!atLineStart_) {
    std::string_view piece;
    bool ended = false;
    const Status status = NextPiece(piece, ended);
    if (status != Status::Line) return status;
  }
  return Status::Line;
}

}  // namespace enzsplit
