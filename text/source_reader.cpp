/*
 * Gives one window over bytes from a descriptor, caller-held memory or a ByteSource. A successful
 * opening resets the window, Fill tops it up and Advance consumes from its front. Held bytes are
 * marked as ended from the start, so Fill never moves or overwrites them.
 */
#include "text/source_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace enzsplit {

SourceReader::SourceReader(FileSystem& files, std::size_t buffer)
    : files_(files), fd_(files, -1), capacity_(std::max(buffer, kBuffer)) {
  if (capacity_ > kBuffer) {
    largeBuffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
    buffer_ = largeBuffer_.get();
  } else {
    buffer_ = ownBuffer_.data();
  }
}

bool SourceReader::Fail(FileOperation operation) {
  // errno is read here, so nothing that may change it can run between the failed call and this.
  failure_ = {errno, operation};
  return false;
}

void SourceReader::Restart(bool atEnd) {
  window_ = buffer_;
  position_ = filled_ = 0;
  atEnd_ = atEnd;
}

bool SourceReader::Open(const char* path) {
  return Adopt(files_.OpenForReading(path));
}

bool SourceReader::Adopt(int fd) {
  if (fd < 0) return Fail(FileOperation::OpenSource);
  fd_.Reset(fd);
  Restart(false);
  return true;
}

void SourceReader::OpenHeld(std::string_view bytes) {
  held_ = true;
  // Restart points window_ back at the buffer, so it has to come before the two assignments.
  Restart(true);
  window_ = bytes.data();
  filled_ = bytes.size();
}

void SourceReader::OpenSource(ByteSource& source) {
  source_ = &source;
  Restart(false);
}

bool SourceReader::Fill(std::size_t least) {
  // Capping least at the capacity keeps room above zero in the loop, so a read of 0 means the end.
  least = std::min(least, capacity_);
  if (atEnd_ || filled_ - position_ >= least) return true;
  if (position_ > 0) {
    std::memmove(buffer_, buffer_ + position_, filled_ - position_);
    filled_ -= position_;
    position_ = 0;
  }
  while (filled_ < least && !atEnd_) {
    char* const free = buffer_ + filled_;
    const std::size_t room = capacity_ - filled_;
    const long n =
        source_ != nullptr ? source_->Read(free, room) : files_.Read(fd_.get(), free, room);
    if (n < 0) return Fail(FileOperation::ReadSource);
    filled_ += static_cast<std::size_t>(n);
    atEnd_ = (n == 0);
  }
  return true;
}

bool SourceReader::Close() {
  if (held_ || source_ != nullptr) return true;
  if (files_.Close(fd_.Release()) != 0) return Fail(FileOperation::CloseSource);
  return true;
}

}  // namespace enzsplit
