#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace enzsplit {

// A path in a fixed buffer, so following a link or naming a temporary file allocates nothing.
// A path that does not fit is refused (Assign and Append return false), never cut short.
class PathBuffer {
 public:
  static constexpr std::size_t kCapacity = 4095;  // PATH_MAX less its terminating NUL

  PathBuffer() { bytes_[0] = '\0'; }
  explicit PathBuffer(std::string_view text) : PathBuffer() { Assign(text); }

  bool Assign(std::string_view text) {
    length_ = 0;
    bytes_[0] = '\0';
    return Append(text);
  }
  bool Append(std::string_view text) {
    if (text.size() > kCapacity - length_) return false;
    text.copy(bytes_.data() + length_, text.size());
    length_ += text.size();
    bytes_[length_] = '\0';
    return true;
  }
  // The directory part, without its last slash: "." when there is none, "/" for the root.
  std::string_view Directory() const {
    const std::string_view path = view();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
  }

  const char* c_str() const { return bytes_.data(); }
  char* data() { return bytes_.data(); }
  std::string_view view() const { return {bytes_.data(), length_}; }
  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }

 private:
  std::array<char, kCapacity + 1> bytes_;
  std::size_t length_ = 0;
};

}  // namespace enzsplit
