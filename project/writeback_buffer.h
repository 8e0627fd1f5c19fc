#pragma once

#include <cstdint>
#include <fstream>

namespace marlowen {

// Queues the pages of the file open at `descriptor` from byte `offset` on
// (`length` bytes, 0: to its end) for writing to disk, without waiting for
// them; does nothing where the system offers no such call. A failure does no
// harm: a flush to disk writes every page anyway.
void queueForDisk(int descriptor, std::int64_t offset = 0, std::int64_t length = 0);

// A file buffer that has the system start writing a large file to disk
// while it is still being written: each time about `stretch` more bytes
// have gone to the file, the whole pages written since the last time are
// queued for writing without waiting for them. The flush to disk that
// makes a file durable then waits only for the last stretch instead of the
// whole file. Where the system offers no such call, it is a plain file
// buffer.
class WritebackBuffer : public std::filebuf {
 public:
  static constexpr std::int64_t defaultStretch = std::int64_t{8} << 20;

  explicit WritebackBuffer(std::int64_t stretch = defaultStretch) : stretch_(stretch) {}

  // Starts the early writing through `descriptor`, an open descriptor of
  // the same file that the caller keeps open while this buffer writes; -1
  // stops it.
  void writeBackThrough(int descriptor) {
    descriptor_ = descriptor;
    queued_ = 0;
    sinceCheck_ = 0;
  }

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int_type overflow(int_type byte) override;

 private:
  // Counts `bytes` towards the next stretch; queues the pages written so
  // far once a stretch is full.
  void passed(std::int64_t bytes);

  std::int64_t stretch_;
  int descriptor_ = -1;
  std::int64_t queued_ = 0;      // the file's bytes before this offset are queued
  std::int64_t sinceCheck_ = 0;  // bytes handed to the buffer since the last look (at least those written)
};

}  // namespace marlowen
