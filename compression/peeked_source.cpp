#include "compression/peeked_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace enzsplit {

bool PeekedSource::Peek(std::size_t size, std::string_view& bytes) {
  if (used_ > 0) {
    ahead_.erase(0, used_);
    used_ = 0;
  }
  while (ahead_.size() < size && !ended_ && error_ == 0) {
    const std::size_t had = ahead_.size();
    ahead_.resize(size);
    const long n = inner_.Read(ahead_.data() + had, size - had);
    ahead_.resize(had + static_cast<std::size_t>(std::max(n, 0L)));
    if (n < 0) error_ = errno;
    if (n == 0) ended_ = true;
  }
  bytes = std::string_view(ahead_).substr(0, size);
  if (error_ != 0 && ahead_.size() < size) {
    errno = error_;
    return false;
  }
  return true;
}

long PeekedSource::Read(char* buffer, std::size_t size) {
  if (used_ < ahead_.size()) {
    const std::size_t n = std::min(size, ahead_.size() - used_);
    std::memcpy(buffer, ahead_.data() + used_, n);
    used_ += n;
    if (used_ == ahead_.size()) {
      ahead_.clear();
      ahead_.shrink_to_fit();
      used_ = 0;
    }
    return static_cast<long>(n);
  }
  if (error_ != 0) {
    errno = error_;
    return -1;
  }
  if (ended_) return 0;
  return inner_.Read(buffer, size);
}

}  // namespace enzsplit
