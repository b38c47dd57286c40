/*
 * Turns a command's messages into lines on standard error and buffers its standard output. The
 * single-line reports end in TellOnStandardError, while ReportList wraps its text and writes it
 * itself. OutputStream keeps its first error in error_, and Write, WriteWhole and Flush send
 * nothing more once it is set.
 */
#include "enzcat/cli/command_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "text/visible_text.h"
#include "text/wrapped.h"

namespace enzsplit::enzcat {

std::string Counted(long count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

void TellOnStandardError(const CommandIo& io, std::string_view text) {
  WriteAll(io.files, io.err, VisibleText(text) + "\n");
}

void ReportSystemError(const CommandIo& io, std::string_view what, int errorNumber) {
  ReportProblem(io, std::string(what) + ": " + std::strerror(errorNumber));
}

void ReportOutputFailure(const CommandIo& io, int errorNumber) {
  if (errorNumber != EPIPE) ReportSystemError(io, "standard output", errorNumber);
}

void ReportInputFailure(const CommandIo& io, std::string_view path, const InputFailure& failure,
                        std::string_view consequence) {
  // A ready-made problem text takes precedence, then a system error, then text that is not text. A
  // system error is told without `consequence`.
  if (!failure.problem.empty()) {
    ReportProblem(io, std::string(path) + failure.problem + std::string(consequence));
    return;
  }
  if (!failure.notText) {
    ReportSystemError(io, path, failure.errorNumber);
    return;
  }
  ReportProblem(io, std::string(path) + NotTextProblem(failure.line, failure.reason) +
                        std::string(consequence));
}

void ReportProblem(const CommandIo& io, std::string_view text) {
  TellOnStandardError(io, "enzcat: " + std::string(text));
}

void ReportList(const CommandIo& io, std::string_view text) {
  // The prefix is added before wrapping, so that it counts towards the width of the first line.
  WriteAll(io.files, io.err, Wrapped(VisibleText("enzcat: " + std::string(text))));
}

void OutputStream::Write(std::string_view text) {
  // A long text goes through in pieces: 70000 bytes into an empty buffer are 65536, a flush, then
  // 4464.
  while (!text.empty() && error_ == 0) {
    if (used_ == buffer_.size()) Flush();
    const std::size_t taken = std::min(text.size(), buffer_.size() - used_);
    std::copy_n(text.data(), taken, buffer_.data() + used_);
    used_ += taken;
    text.remove_prefix(taken);
  }
}

void OutputStream::WriteWhole(std::string_view text) {
  if (text.size() < buffer_.size()) {
    Write(text);
    return;
  }
  // What is buffered goes out first, or this text would overtake it.
  Flush();
  if (error_ == 0) error_ = sink_ != nullptr ? sink_->Take(text) : WriteAll(*files_, fd_, text);
}

void OutputStream::Flush() {
  if (error_ == 0 && used_ > 0) {
    const std::string_view text(buffer_.data(), used_);
    error_ = sink_ != nullptr ? sink_->Take(text) : WriteAll(*files_, fd_, text);
  }
  // Emptied after a failure too, so that Write and Room still find space.
  used_ = 0;
}

int OutputStream::Finish() {
  Flush();
  return error_;
}

}  // namespace enzsplit::enzcat
