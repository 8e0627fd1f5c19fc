#include "import/block_buffer.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string_view>

namespace marlowen {

BlockBuffer::BlockBuffer(std::istream& in, std::size_t blockSize)
    : in_(in), blockSize_(std::max<std::size_t>(blockSize, 4)), buffer_(blockSize_) {}

void BlockBuffer::consume(std::size_t count) {
  assert(count <= size());
  start_ += count;
}

bool BlockBuffer::readMore() {
  if (exhausted_) return false;
  // Keep the held bytes at the front, and make room for a block behind them.
  const std::size_t held = size();
  if (start_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + start_, held);
    start_ = 0;
    end_ = held;
  }
  if (buffer_.size() - end_ < blockSize_ / 2) buffer_.resize(std::max(buffer_.size() * 2, end_ + blockSize_));
  in_.read(buffer_.data() + end_, static_cast<std::streamsize>(buffer_.size() - end_));
  const std::size_t added = static_cast<std::size_t>(in_.gcount());
  if (in_.bad() || (in_.fail() && !in_.eof())) readFailed_ = true;
  if (!in_.good()) exhausted_ = true;
  std::size_t skipped = 0;
  if (atStreamStart_ && added > 0) {
    static constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    // A block always holds the mark whole unless the stream is shorter.
    if (std::string_view(buffer_.data() + end_, added).starts_with(byteOrderMark)) skipped = byteOrderMark.size();
    atStreamStart_ = false;
  }
  start_ += skipped;
  end_ += added;
  return added > skipped;
}

}  // namespace marlowen
