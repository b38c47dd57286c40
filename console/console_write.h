#pragma once

#include <string_view>

namespace enzsplit {

// The console's output descriptor. Writes all of the bytes, written again after a signal. Once
// the user has asked to stop (Ctrl-C), it never waits for long: a pipe nobody reads or a terminal
// stopped with Ctrl-S gets what it takes within a moment, and once it has taken nothing in that
// moment everything after is dropped, so a break always ends the program at once. Output that
// cannot be delivered (a closed pipe, a terminal that is gone) is dropped: the console is no
// place to report it.
class ConsoleWriter {
 public:
  explicit ConsoleWriter(int fd) : fd_(fd) {}
  void Write(std::string_view bytes);
  int fd() const { return fd_; }

 private:
  // Whether the output takes bytes within a moment; false (and from then on) when it did not.
  bool TakesMoreSoon();

  int fd_;
  bool stuck_ = false;
};

}  // namespace enzsplit
