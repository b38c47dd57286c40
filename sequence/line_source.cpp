/*
 * Cuts a byte source into lines and hands them out in pieces. Next calls Fill when few bytes are
 * waiting; Fill has Judge look at each read and cut the text at a byte that is no text. Next hands
 * out what stands before the cut and only then fails. A piece is a view into buffer_, good only
 * until the next call, because Fill moves the bytes.
 */
#include "sequence/line_source.h"

#include <cerrno>
#include <cstring>

namespace enzsplit {

bool LineSource::Fill() {
  if (position_ > 0) {
    std::memmove(buffer_, buffer_ + position_, filled_ - position_);
    filled_ -= position_;
    position_ = 0;
  }
  while (!ended_ && filled_ < sizeof buffer_) {
    const long n = source_.Read(buffer_ + filled_, sizeof buffer_ - filled_);
    if (n < 0) return false;
    if (n == 0) {
      ended_ = true;
      break;
    }
    if (!Judge(filled_, static_cast<std::size_t>(n))) return false;
    // Judge has already set filled_ to the cut; adding n would bring back the bytes after it.
    if (ended_) break;
    filled_ += static_cast<std::size_t>(n);
    if (filled_ - position_ >= kLineStart) break;
  }
  return true;
}

bool LineSource::Judge(std::size_t from, std::size_t count) {
  const char* start = buffer_ + from;
  const auto* nul = static_cast<const char*>(std::memchr(start, '\0', count));
  // Searched only up to the NUL, so the earlier of the two bytes decides.
  const auto* ctrlZ =
      static_cast<const char*>(std::memchr(start, '\x1a', nul ? nul - start : count));
  if (nul == nullptr && ctrlZ == nullptr) return true;
  ended_ = true;
  filled_ = static_cast<std::size_t>((ctrlZ ? ctrlZ : nul) - buffer_);
  if (ctrlZ == nullptr) {
    stop_ = LineReader::NotText::NulByte;
    return true;
  }
  // A Ctrl-Z that is the text's last byte only ends it.
  if (ctrlZ + 1 < start + count) {
    stop_ = LineReader::NotText::CtrlZ;
    return true;
  }
  // The Ctrl-Z ended this read, and only one more byte asked of the source tells whether it ended
  // the text.
  char next;
  const long more = source_.Read(&next, 1);
  if (more < 0) return false;
  if (more > 0) stop_ = LineReader::NotText::CtrlZ;
  return true;
}

LineSource::Status LineSource::Next(std::string_view& piece, bool& ended) {
  for (;;) {
    if (filled_ - position_ < kLineStart && !ended_) {
      if (!Fill()) return Status::Failed;
    }
    // The CR and its LF may come in different reads, so the LF is dropped here, once a byte is
    // there to look at.
    if (skipLf_ && position_ < filled_) {
      skipLf_ = false;
      if (buffer_[position_] == '\n') ++position_;
      continue;
    }
    if (position_ == filled_) {
      if (!ended_) continue;
      if (stop_) {  // the byte that is no text, on the line it stands on
        if (atLineStart_) ++lineNumber_;
        atLineStart_ = false;
        reached_ = true;
        // Clears an older error, so that this failure is not taken for a failed read.
        errno = 0;
        return Status::Failed;
      }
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
  // Searched only before the LF, so the first line end wins: "a\rb\n" gives "a", then "b".
  const void* cr = std::memchr(start, '\r', scan);
  const char* end = cr ? static_cast<const char*>(cr) : lf ? static_cast<const char*>(lf) : nullptr;
  if (end == nullptr) {
    piece = std::string_view(start, available);
    position_ = filled_;
    ended = ended_ && !stop_;  // the text ends with this line, unless binary data cut it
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
    // With longest 5 and 3 bytes held, a piece of 4 adds 2 and sets cut. The loop still reads to
    // the line's end, so the next call starts on a new line.
    const std::size_t room = longest - std::min(longest, line.size());
    if (piece.size() > room) cut = true;
    line.append(piece.substr(0, room));
  }
  return Status::Piece;
}

}  // namespace enzsplit
