/*
 * Hands out a stream's lines one by one as views into the buffer, without their "\n" or "\r\n". A
 * line is released only at the following call of next(), so its view must not be used after that.
 * False means the end of the input or a reported problem.
 */
#include "import/line_reader.h"

#include <cstring>

namespace marlowen {

LineReader::LineReader(std::istream& in, std::string fileName, ImportProblems& problems, std::size_t blockSize,
                       std::size_t maxUnit)
    : buffer_(in, blockSize, maxUnit), fileName_(std::move(fileName)), problems_(problems) {}

bool LineReader::next() {
  buffer_.consume(consumed_);
  consumed_ = 0;
  std::size_t searched = 0;  // bytes known to hold no line end
  for (;;) {
    const char* data = buffer_.data();
    const void* found = std::memchr(data + searched, '\n', buffer_.size() - searched);
    if (found != nullptr) {
      std::size_t length = static_cast<std::size_t>(static_cast<const char*>(found) - data);
      // The line end is consumed but not shown: "ab\r\n" consumes 4 bytes and gives "ab".
      consumed_ = length + 1;
      if (length > 0 && data[length - 1] == '\r') --length;
      line_ = std::string_view(data, length);
      ++lineNumber_;
      return true;
    }
    searched = buffer_.size();
    if (!buffer_.readMore()) break;
  }
  // Both failures are checked before the rest is taken as the last line, or a cut-off line would
  // pass for a whole one.
  if (buffer_.overlong()) {
    problems_.error({fileName_, lineNumber_ + 1, 1}, overlongText(buffer_.maxUnit(), "line"));
    return false;
  }
  if (buffer_.readFailed()) {
    problems_.error({fileName_, lineNumber_ + 1, 1}, "the file cannot be read to its end");
    return false;
  }
  if (buffer_.size() == 0) return false;
  // The last line has no line end.
  std::size_t length = buffer_.size();
  consumed_ = length;
  if (buffer_.data()[length - 1] == '\r') --length;
  line_ = std::string_view(buffer_.data(), length);
  ++lineNumber_;
  return true;
}

}  // namespace marlowen
