/*
 * Cuts a byte source into lines, handing them out as views into one buffer. Next asks Fill for
 * more bytes when few are left, and NextLine joins Next's pieces into a string. A piece holds good
 * only until the next call, since Fill moves the bytes left over to the front.
 */
#include "sequence/line_source.h"

#include <cstring>

namespace enzsplit {

bool LineSource::Fill() {
  if (position_ > 0) {
    std::memmove(buffer_, buffer_ + position_, filled_ - position_);
    filled_ -= position_;
    position_ = 0;
  }
  // Reads again while fewer than kLineStart bytes are there, as a source may give only a few at a
  // time.
  while (!ended_ && filled_ < sizeof buffer_) {
    const long n = source_.Read(buffer_ + filled_, sizeof buffer_ - filled_);
    if (n < 0) return false;
    if (n == 0) {
      ended_ = true;
      break;
    }
    // A Ctrl-Z ends the text: what follows it is never handed out.
    if (const void* stop = std::memchr(buffer_ + filled_, '\x1a', static_cast<std::size_t>(n))) {
      filled_ = static_cast<std::size_t>(static_cast<const char*>(stop) - buffer_);
      ended_ = true;
      break;
    }
    filled_ += static_cast<std::size_t>(n);
    if (filled_ - position_ >= kLineStart) break;
  }
  return true;
}

LineSource::Status LineSource::Next(std::string_view& piece, bool& ended) {
  for (;;) {
    if (filled_ - position_ < kLineStart && !ended_) {
      if (!Fill()) return Status::Failed;
    }
    // The LF of a CR LF may arrive only with a later fill, so it is dropped here and not when the
    // CR is found. The loop then checks again that enough bytes are left.
    if (skipLf_ && position_ < filled_) {
      skipLf_ = false;
      if (buffer_[position_] == '\n') ++position_;
      continue;
    }
    if (position_ == filled_) {
      if (!ended_) continue;
      if (!atLineStart_) {  // a last line without its line end
        atLineStart_ = true;
        piece = {};
        ended = true;
        return Status::Piece;
      }
      return Status::End;
    }
    break;
  }
  if (atLineStart_) ++lineNumber_;
  const char* start = buffer_ + position_;
  const std::size_t available = filled_ - position_;
  const void* lf = std::memchr(start, '\n', available);
  const std::size_t scan =
      lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : available;
  // Looked for only before the LF, so the nearer end wins: "AC\rGT\n" gives "AC" first.
  const void* cr = std::memchr(start, '\r', scan);
  const char* end = cr ? static_cast<const char*>(cr) : lf ? static_cast<const char*>(lf) : nullptr;
  if (end == nullptr) {
    piece = std::string_view(start, available);
    position_ = filled_;
    ended = ended_;  // the text ends with this line
    atLineStart_ = ended;
    return Status::Piece;
  }
  piece = std::string_view(start, static_cast<std::size_t>(end - start));
  position_ += piece.size() + 1;
  skipLf_ = *end == '\r';
  ended = true;
  atLineStart_ = true;
  return Status::Piece;
}

LineSource::Status LineSource::NextLine(std::string& line, std::size_t longest, bool& cut) {
  line.clear();
  cut = false;
  std::string_view piece;
  bool ended = false;
  bool any = false;
  while (!ended) {
    const Status status = Next(piece, ended);
    if (status == Status::Failed) return status;
    if (status == Status::End) return any ? Status::Piece : Status::End;
    any = true;
    // Past `longest` the room is 0, yet the line is still read to its end, so the next call starts
    // on a new line.
    const std::size_t room = longest - std::min(longest, line.size());
    if (piece.size() > room) cut = true;
    line.append(piece.substr(0, room));
  }
  return Status::Piece;
}

}  // namespace enzsplit
