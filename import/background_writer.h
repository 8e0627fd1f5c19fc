#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <ostream>
#include <thread>

namespace marlowen {

// Writes blocks to a stream on a thread of its own, one block at a time and
// in the order handed over, so that the copying into the file overlaps the
// work that fills the next block (or, where no thread can be started, as
// they are handed over). Keeps a reference to `out`, which must outlive it
// and is touched by no one else until wait() returns.
class BackgroundWriter {
 public:
  explicit BackgroundWriter(std::ostream& out) : out_(out) {}
  // Waits for what was handed over to be written.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Waits until the block handed over before is written, then has the
  // `count` bytes at `bytes` written; they must stay as they are until the
  // next call of write() or wait() returns. No bytes: nothing is done.
  void write(const char* bytes, std::size_t count);

  // Waits until every block handed over is written; the stream is then the
  // caller's again.
  void wait();

 private:
  void run();

  std::ostream& out_;
  std::mutex mutex_;
  std::condition_variable changed_;
  const char* pending_ = nullptr;  // the block to write, or null
  std::size_t count_ = 0;
  bool stopping_ = false;
  bool alone_ = false;  // whether no thread could be started
  std::thread thread_;  // started with the first block
};

}  // namespace marlowen
