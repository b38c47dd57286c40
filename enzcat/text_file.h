#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace enzsplit::enzcat {

// All of `bytes` to `fd`; 0, or the errno of the failed call.
int WriteAll(int fd, std::string_view bytes);

// "enzcat: WHAT: the system's text for errno" and a line end, on standard error; WHAT is shown
// with its invisible characters made visible.
void ReportSystemError(std::string_view what, int errorNumber);
// "enzcat: TEXT" and a line end on standard error, TEXT made visible.
void ReportProblem(std::string_view text);

// Text for a descriptor through a fixed buffer. The first failed write is kept and everything
// after it dropped, so a caller writes freely and asks once, at Finish, whether all arrived.
class OutputStream {
 public:
  explicit OutputStream(int fd) : fd_(fd) {}
  void Write(std::string_view text);
  // Writes what is buffered; 0, or the errno of the first failed write.
  int Finish();

 private:
  void Flush();

  int fd_;
  int error_ = 0;
  std::size_t used_ = 0;
  std::array<char, 16384> buffer_;
};

}  // namespace enzsplit::enzcat
