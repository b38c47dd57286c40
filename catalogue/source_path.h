#pragma once

#include <string_view>

namespace enzsplit {

// The source path exactly as given on the command line. It is never cut: a shortened path
// could name another file. Always NUL-terminated, because it comes from argv.
class SourcePath {
 public:
  explicit SourcePath(const char* text) : text_(text) {}
  const char* c_str() const { return text_; }
  std::string_view view() const { return text_; }

 private:
  const char* text_;
};

}  // namespace enzsplit
