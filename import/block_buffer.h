#pragma once

#include <cstddef>
#include <istream>
#include <vector>

namespace marlowen {

// A text stream read front to back in large blocks. The buffer holds the
// bytes from the start of the unit being read (a line or a record) to the
// end of what was read so far; a unit longer than a block makes the buffer
// grow to hold it, and otherwise the buffer stays the size of one block.
// A UTF-8 byte-order mark at the start of the stream is skipped.
class BlockBuffer {
 public:
  // Reads from `in`, which must outlive the buffer, `blockSize` bytes (at
  // least 4) at a time.
  BlockBuffer(std::istream& in, std::size_t blockSize);

  // The unread bytes held: [data(), data() + size()).
  const char* data() const { return buffer_.data() + start_; }
  char* data() { return buffer_.data() + start_; }
  std::size_t size() const { return end_ - start_; }

  // Whether the stream has nothing more to give (its end, or a read error).
  bool exhausted() const { return exhausted_; }
  // Whether reading failed for another reason than the end of the stream.
  bool readFailed() const { return readFailed_; }

  // Drops the first `count` held bytes, which have been read.
  void consume(std::size_t count);

  // Reads the next block behind the held bytes, which stay held (and may
  // move: pointers into the buffer are no longer valid). Returns whether any
  // byte was added.
  bool readMore();

 private:
  std::istream& in_;
  std::size_t blockSize_;
  std::vector<char> buffer_;
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  bool exhausted_ = false;
  bool readFailed_ = false;
  bool atStreamStart_ = true;
};

}  // namespace marlowen
