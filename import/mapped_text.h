#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <streambuf>
#include <string>
#include <string_view>
#include <thread>

namespace marlowen {

// A regular file mapped into memory, read only, as a stream buffer: any
// stream reads it as a file, and a reader that knows it (BlockBuffer) takes
// its bytes where they lie, without copying them. Pages are brought in
// ahead of the reader (prefetch), by a thread of its own while the reader
// works, and let go of behind it (release), so the process holds about what
// it reads at a time, however large the file. A file cut short while it is
// mapped (another program rewriting it) does not stop the process, as a
// page cut off otherwise would: the bytes from the first such page on read
// as zeros, and cutShort() tells the reader that what it read is not the
// file.
class MappedText : public std::streambuf {
 public:
  // Maps the file at `path`; null when it is no regular file, is empty or
  // cannot be opened or mapped (the caller reads it the usual way).
  static std::unique_ptr<MappedText> open(const std::string& path);
  ~MappedText() override;
  MappedText(const MappedText&) = delete;
  MappedText& operator=(const MappedText&) = delete;

  // Whether the file was found cut short while it was read (see above).
  bool cutShort() const { return cutShort_.load(std::memory_order_acquire); }

  // The bytes not read yet through the stream.
  std::string_view unread() const { return {gptr(), static_cast<std::size_t>(egptr() - gptr())}; }

  // Brings the pages of `bytes` (a part of the file, the next the reader
  // reads) in at once, unless they are in already, and has those of the next
  // readAheadBytes brought in on the side.
  void prefetch(std::string_view bytes);
  // Lets go of the pages wholly before `end` (a place in the file), which
  // will not be read again; they stay in the system's cache.
  void release(const char* end);

 protected:
  pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

 private:
  static constexpr std::size_t readAheadBytes = std::size_t{8} << 20;

  MappedText(char* base, std::size_t size);
  // The thread that brings pages in ahead of the reader.
  void readAhead();

  char* base_;
  std::size_t size_;
  char* released_;  // the pages before this are let go of
  std::atomic<std::size_t> brought_{0};  // the pages before this offset are in
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t wanted_ = 0;  // the offset the thread is to bring pages in up to
  bool stopping_ = false;
  bool alone_ = false;  // whether no thread could be started
  std::atomic<bool> cutShort_{false};
  std::thread helper_;  // started with the first prefetch
};

}  // namespace marlowen
