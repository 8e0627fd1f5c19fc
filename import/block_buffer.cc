/*
 * Gives a reader a window, from start_ to end_, onto a stream; consume() moves its start forward
 * and readMore() widens it at the end. For an ordinary stream the window lies in a buffer that is
 * compacted and grown, for a mapped one it slides over the mapped bytes. Both ways stop once
 * maxUnit_ bytes are held without being consumed.
 */
#include "import/block_buffer.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string_view>

#include "import/mapped_text.h"

namespace marlowen {
namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string overlongText(std::size_t maxUnit, const char* unit) {
  // A whole number of MiB is given as such: 64 << 20 reads "64 MiB", while 1000 reads "1000
  // bytes".
  const std::string limit = maxUnit % (std::size_t{1} << 20) == 0
                                ? std::to_string(maxUnit >> 20) + " MiB"
                                : std::to_string(maxUnit) + " bytes";
  return std::string("the ") + unit + " is longer than " + limit +
         " (its line end included), the most an import reads as one";
}

BlockBuffer::BlockBuffer(std::istream& in, std::size_t blockSize, std::size_t maxUnit)
    : in_(in),
      mapped_(dynamic_cast<MappedText*>(in.rdbuf())),
      blockSize_(std::max<std::size_t>(blockSize, 4)),
      maxUnit_(maxUnit),
      buffer_(mapped_ ? 0 : blockSize_),
      base_(buffer_.data()) {
  if (mapped_) {
    const std::string_view text = mapped_->unread();
    base_ = text.data();
    mappedSize_ = text.size();
  }
}

void BlockBuffer::consume(std::size_t count) {
  assert(count <= size());
  start_ += count;
}

bool BlockBuffer::readMore() {
  if (exhausted_) return false;
  if (mapped_) return showMore() > 0;
  // Keep the held bytes at the front, and make room for a block behind them.
  const std::size_t held = size();
  if (held >= maxUnit_) {
    // The unit has no end within the limit, unless the stream ends here.
    exhausted_ = true;
    // Looking one byte ahead tells a last unit that just fits the limit from one that goes on.
    overlong_ = in_.peek() != std::istream::traits_type::eof();
    return false;
  }
  if (start_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + start_, held);
    start_ = 0;
    end_ = held;
  }
  // With blockSize_ 1024 and 600 bytes held, 424 are free, fewer than 512, so the buffer grows to
  // 2048 (if maxUnit_ allows). It always gets at least a whole block behind the held bytes.
  if (buffer_.size() - end_ < blockSize_ / 2) {
    buffer_.resize(std::max(std::min(buffer_.size() * 2, maxUnit_ + blockSize_), end_ + blockSize_));
    // resize() may have moved the bytes, so base_ must follow.
    base_ = buffer_.data();
  }
  const std::size_t room = std::min(buffer_.size() - end_, maxUnit_ - held);
  in_.read(buffer_.data() + end_, static_cast<std::streamsize>(room));
  const std::size_t added = static_cast<std::size_t>(in_.gcount());
  if (in_.bad() || (in_.fail() && !in_.eof())) readFailed_ = true;
  if (!in_.good()) exhausted_ = true;
  std::size_t skipped = 0;
  if (atStreamStart_ && added > 0) {
    // A block always holds the mark whole unless the stream is shorter.
    if (std::string_view(buffer_.data() + end_, added).starts_with(byteOrderMark)) skipped = byteOrderMark.size();
    atStreamStart_ = false;
  }
  start_ += skipped;
  end_ += added;
  return added > skipped;
}

std::size_t BlockBuffer::showMore() {
  const std::size_t held = size();
  if (held >= maxUnit_) {
    exhausted_ = true;
    overlong_ = end_ < mappedSize_;
    return 0;
  }
  mapped_->release(base_ + start_);
  const std::size_t added = std::min({blockSize_, maxUnit_ - held, mappedSize_ - end_});
  const std::string_view shown(base_ + end_, added);
  mapped_->prefetch(shown);
  if (atStreamStart_ && shown.starts_with(byteOrderMark)) start_ += byteOrderMark.size();
  atStreamStart_ = false;
  end_ += added;
  if (end_ == mappedSize_) exhausted_ = true;
  // held was taken before the mark was skipped, so the mark does not count as added: a text of
  // only the mark gives 3 - 3 - 0 = 0.
  return end_ - start_ - held;
}

}  // namespace marlowen
