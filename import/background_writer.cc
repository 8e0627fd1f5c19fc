/*
 * Hands blocks to a worker thread through a single slot, pending_, guarded by the mutex. write()
 * fills the slot once it is empty, and run() empties it only after writing the block, so an empty
 * slot means that the bytes are in the stream. One condition variable serves both directions.
 */
#include "import/background_writer.h"

#include <system_error>

namespace marlowen {

BackgroundWriter::~BackgroundWriter() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BackgroundWriter::write(const char* bytes, std::size_t count) {
  if (count == 0) return;
  if (alone_) {
    out_.write(bytes, static_cast<std::streamsize>(count));
    return;
  }
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
      // No thread to be had (such as under a limit on memory): the blocks
      // are written here, as they come.
      alone_ = true;
      out_.write(bytes, static_cast<std::streamsize>(count));
      return;
    }
  }
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return pending_ == nullptr; });
  pending_ = bytes;
  count_ = count;
  lock.unlock();
  changed_.notify_all();
}

void BackgroundWriter::wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return pending_ == nullptr; });
}

void BackgroundWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return pending_ != nullptr || stopping_; });
    // A pending block goes before stopping_, so one handed over just before destruction is still
    // written.
    if (pending_ == nullptr) return;
    const char* bytes = pending_;
    const std::size_t count = count_;
    // The lock is free during the write, but pending_ stays set and holds back write() and wait().
    lock.unlock();
    out_.write(bytes, static_cast<std::streamsize>(count));
    lock.lock();
    pending_ = nullptr;
    changed_.notify_all();
  }
}

}  // namespace marlowen
