#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "files/file_system.h"
#include "files/temporary_file_guard.h"
#include "text/text_input.h"

namespace enzsplit::enzcat {

// What a command works with: the files it reads and writes, what looks after a temporary file,
// and the descriptors of its standard output and standard error. main passes the process's own;
// tests pass the memory file system and descriptors of files in it.
struct CommandIo {
  FileSystem& files;
  TemporaryFileWatch& watch;
  int out;
  int err;
  // Standard output was closed when the program started: what is meant for it would be lost.
  bool outClosed = false;
};

// "1 entry", "2 entries": a count with its noun (or verb) in the number it takes.
std::string Counted(long count, std::string_view one, std::string_view many);

// TEXT, with its invisible characters made visible, and a line end on standard error: the one
// way a command writes there.
void TellOnStandardError(const CommandIo& io, std::string_view text);
// "enzcat: WHAT: the system's text for errno" and a line end, on standard error.
void ReportSystemError(const CommandIo& io, std::string_view what, int errorNumber);
// A write to standard output that failed. A closed pipe (EPIPE: the reader stopped reading, as
// `| head` does) is said by the status alone, as the signal would end the program quietly;
// anything else is told as ReportSystemError tells it.
void ReportOutputFailure(const CommandIo& io, int errorNumber);
// Tells on standard error why `path` was not read whole: the system's text for a failed call,
// "enzcat: PATH:LINE: binary data (a NUL byte): not a text file", or the failure's problem after
// the path ("enzcat: PATH is a GenBank file: ..."), then `consequence`.
void ReportInputFailure(const CommandIo& io, std::string_view path, const InputFailure& failure,
                        std::string_view consequence = "");

// "enzcat: TEXT" and a line end on standard error.
void ReportProblem(const CommandIo& io, std::string_view text);
// The same for a text that lists names, which may be long: broken into lines of 80 columns.
void ReportList(const CommandIo& io, std::string_view text);

// Where an OutputStream's text goes instead of a descriptor: a thread's text held until its turn
// to go out. Take returns 0, or the errno the stream fails with.
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual int Take(std::string_view text) = 0;
};

// Text for a descriptor (or a TextSink) through a fixed buffer. The first failed write is kept
// and everything after it dropped, so a caller writes freely and asks once, at Finish, whether
// all arrived.
class OutputStream {
 public:
  OutputStream(FileSystem& files, int fd) : files_(&files), fd_(fd) {}
  explicit OutputStream(TextSink& sink) : sink_(&sink) {}
  void Write(std::string_view text);
  // The same for a long text, written as it is after what is buffered, not copied.
  void WriteWhole(std::string_view text);
  // Room for at most `most` bytes (no more than the buffer holds) written in place, then
  // Advance to their end: a line put together where it goes out, without a copy.
  char* Room(std::size_t most) {
    if (buffer_.size() - used_ < most) Flush();
    return buffer_.data() + used_;
  }
  void Advance(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
  static constexpr std::size_t kBufferSize = 65536;
  // Writes what is buffered; 0, or the errno of the first failed write.
  int Finish();
  // A write has failed: what follows is dropped, so a caller may stop producing it.
  bool failed() const { return error_ != 0; }

 private:
  void Flush();

  FileSystem* files_ = nullptr;
  TextSink* sink_ = nullptr;
  int fd_ = -1;
  int error_ = 0;
  std::size_t used_ = 0;
  std::array<char, kBufferSize> buffer_;
};

}  // namespace enzsplit::enzcat
