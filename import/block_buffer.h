#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace marlowen {

class MappedText;

// The longest line (or record), its line end included, that an import
// reads: 64 MiB. Memory stays bounded by it whatever the file holds.
inline constexpr std::size_t maxUnitBytes = std::size_t{64} << 20;

// The error for a `unit` ("line" or "record") longer than `maxUnit` bytes.
std::string overlongText(std::size_t maxUnit, const char* unit);

// A text stream read front to back in large blocks. The buffer holds the
// bytes from the start of the unit being read (a line or a record) to the
// end of what was read so far; a unit longer than a block makes the buffer
// grow to hold it, and otherwise the buffer stays the size of one block.
// A unit may grow to `maxUnit` bytes, its end included; one that does not
// end there stops the reading (see overlong()). A UTF-8 byte-order mark at the start of the
// stream is skipped. A stream over a MappedText is not copied: the buffer
// then shows the mapped bytes in place, a block more at a time, and lets go
// of the pages behind it.
class BlockBuffer {
 public:
  // Reads from `in`, which must outlive the buffer, `blockSize` bytes (at
  // least 4) at a time.
  BlockBuffer(std::istream& in, std::size_t blockSize, std::size_t maxUnit = maxUnitBytes);

  // The unread bytes held: [data(), data() + size()).
  const char* data() const { return base_ + start_; }
  std::size_t size() const { return end_ - start_; }

  // Whether the stream has nothing more to give (its end, or a read error).
  bool exhausted() const { return exhausted_; }
  // Whether reading failed for another reason than the end of the stream.
  bool readFailed() const { return readFailed_; }
  // Whether reading stopped because the held bytes reached `maxUnit` (the
  // stream then counts as exhausted): the unit being read is too long.
  bool overlong() const { return overlong_; }
  std::size_t maxUnit() const { return maxUnit_; }

  // Drops the first `count` held bytes, which have been read.
  void consume(std::size_t count);

  // Reads the next block behind the held bytes, which stay held (and may
  // move: pointers into the buffer are no longer valid). Returns whether any
  // byte was added.
  bool readMore();

 private:
  // readMore() of a mapped stream.
  std::size_t showMore();

  std::istream& in_;
  MappedText* mapped_;  // the stream's mapped file, or null
  std::size_t blockSize_;
  std::size_t maxUnit_;
  std::vector<char> buffer_;
  const char* base_;            // where the bytes counted from start_ and end_ lie
  std::size_t mappedSize_ = 0;  // of a mapped stream, the bytes there are to read
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  bool exhausted_ = false;
  bool readFailed_ = false;
  bool overlong_ = false;
  bool atStreamStart_ = true;
};

}  // namespace marlowen
