/*
 * Runs a thread that fills a ring of buffers from the inner source while Read empties them in the
 * same order. A buffer's ready flag, changed under the mutex, says whose it is, so its bytes are
 * filled and copied without the lock. Stop has to come before anyone else reads or closes the
 * inner source.
 */
#include "compression/read_ahead_source.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>

namespace enzsplit {

ReadAheadSource::ReadAheadSource(ByteSource& inner, std::size_t bufferSize, std::size_t buffers)
    : inner_(inner), bufferSize_(std::max<std::size_t>(bufferSize, 1)) {
  // At least one buffer, since the ring's index is taken modulo their number.
  buffers_.resize(std::max<std::size_t>(buffers, 1));
  for (Buffer& buffer : buffers_) {
    buffer.bytes.reset(new (std::nothrow) char[bufferSize_]);
    if (!buffer.bytes) return;
  }
  // Every signal waits for the program's own thread: the handlers that put a file right or
  // give the terminal back run there, and the thread's reads are never interrupted.
  sigset_t every, previous;
  sigfillset(&every);
  // A new thread inherits the mask of the one that makes it, so signals are blocked before and
  // restored after.
  pthread_sigmask(SIG_SETMASK, &every, &previous);
  try {
    producer_ = std::thread([this] { Produce(); });
    producing_ = true;
  } catch (const std::system_error&) {
    // No thread (a limit on the processes, no memory): the source is read in place.
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void ReadAheadSource::Fill(Buffer& buffer) {
  buffer.filled = 0;
  // The flag is looked at between reads, so Stop waits for one inner read at most, not for a full
  // buffer.
  while (buffer.filled < bufferSize_ && !stopping_.load(std::memory_order_relaxed)) {
    const long n = inner_.Read(buffer.bytes.get() + buffer.filled, bufferSize_ - buffer.filled);
    if (n <= 0) {
      buffer.error = n < 0 ? errno : 0;
      buffer.last = true;
      return;
    }
    buffer.filled += static_cast<std::size_t>(n);
  }
}

void ReadAheadSource::Produce() {
  for (std::size_t at = 0;; at = (at + 1) % buffers_.size()) {
    Buffer& buffer = buffers_[at];
    {
      std::unique_lock lock(mutex_);
      emptied_.wait(lock, [&] { return stopping_ || !buffer.ready; });
      if (stopping_) break;
    }
    Fill(buffer);
    {
      std::lock_guard lock(mutex_);
      buffer.ready = true;
    }
    filled_.notify_one();
    if (buffer.last) break;
  }
  std::lock_guard lock(mutex_);
  producing_ = false;
  filled_.notify_one();
}

bool ReadAheadSource::AwaitReady(Buffer& buffer) {
  std::unique_lock lock(mutex_);
  // The result is ready, not producing_: the last buffer may still be waiting when the thread has
  // ended.
  filled_.wait(lock, [&] { return buffer.ready || !producing_; });
  return buffer.ready;
}

void ReadAheadSource::HandBack(Buffer& buffer) {
  {
    std::lock_guard lock(mutex_);
    buffer.ready = false;
  }
  emptied_.notify_one();
  reading_ = (reading_ + 1) % buffers_.size();
  taken_ = 0;
  holding_ = false;
}

long ReadAheadSource::Read(char* buffer, std::size_t size) {
  // A thread that has finished stays joinable until Stop, so its remaining buffers are still read
  // below.
  if (!producer_.joinable() && !stopping_) return inner_.Read(buffer, size);
  for (;;) {
    Buffer& held = buffers_[reading_];
    if (!holding_) {
      if (!AwaitReady(held)) {
        errno = ECANCELED;
        return -1;
      }
      holding_ = true;
    }
    if (taken_ < held.filled) {
      const std::size_t n = std::min(size, held.filled - taken_);
      std::memcpy(buffer, held.bytes.get() + taken_, n);
      taken_ += n;
      // The last buffer is never handed back, so its end or error is met again at later reads. A
      // full default buffer of 2097152 bytes read 65536 at a time goes back on the 32nd read.
      if (taken_ == held.filled && !held.last) HandBack(held);
      return static_cast<long>(n);
    }
    if (held.last) {
      if (held.error == 0) return 0;
      errno = held.error;
      return -1;
    }
    HandBack(held);
  }
}

void ReadAheadSource::Stop() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so a thread about to wait on emptied_ cannot miss the wake-up.
    stopping_ = true;
  }
  emptied_.notify_one();
  if (producer_.joinable()) producer_.join();
}

}  // namespace enzsplit
