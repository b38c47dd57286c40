#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "text/byte_source.h"

namespace enzsplit {

// The bytes of another source, read a few buffers ahead in a thread of its own, so that a
// decompressor works while the reader above takes what it gave. The buffers take turns: the
// thread fills one while the reader empties another. A failed read reaches the reader after the
// bytes before it, with its errno, and again at every later read. Only the thread reads the inner
// source, until its end, its first failure or Stop; where no thread can be made (or no buffer
// had), the inner source is read in place.
class ReadAheadSource final : public ByteSource {
 public:
  static constexpr std::size_t kBufferSize = std::size_t{1} << 21;
  static constexpr std::size_t kBuffers = 3;

  explicit ReadAheadSource(ByteSource& inner, std::size_t bufferSize = kBufferSize,
                           std::size_t buffers = kBuffers);
  ~ReadAheadSource() override { Stop(); }
  ReadAheadSource(const ReadAheadSource&) = delete;
  ReadAheadSource& operator=(const ReadAheadSource&) = delete;

  long Read(char* buffer, std::size_t size) override;
  // Ends the thread, after the read it is making returns: the inner source is then the caller's
  // to read or close. A read after Stop fails with ECANCELED.
  void Stop();

 private:
  struct Buffer {
    std::unique_ptr<char[]> bytes;
    std::size_t filled = 0;
    int error = 0;       // the errno of the read that ended it
    bool last = false;   // the source ended or failed in it
    bool ready = false;  // filled and the reader's (guarded by mutex_)
  };

  void Produce();
  void Fill(Buffer& buffer);
  // Waits for the reader's next buffer: false once stopped without it.
  bool AwaitReady(Buffer& buffer);
  void HandBack(Buffer& buffer);

  ByteSource& inner_;
  std::size_t bufferSize_;
  std::vector<Buffer> buffers_;
  std::mutex mutex_;
  std::condition_variable filled_;   // a buffer became ready, or the thread stopped
  std::condition_variable emptied_;  // a buffer was handed back, or Stop was asked
  std::atomic<bool> stopping_ = false;
  bool producing_ = false;  // the thread runs (guarded by mutex_)
  // The reader's side: the buffer it reads, how much of it is taken, and whether it is ready.
  std::size_t reading_ = 0;
  std::size_t taken_ = 0;
  bool holding_ = false;
  std::thread producer_;
};

}  // namespace enzsplit
