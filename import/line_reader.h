#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

#include "import/block_buffer.h"
#include "import/import_problems.h"

namespace marlowen {

// Reads text line by line, once, in blocks, holding only the current line
// besides one block. Lines end with LF or CRLF; the line end is not part of
// the line. A UTF-8 byte-order mark at the start is skipped. A line longer
// than `maxUnit` bytes is an error that ends the reading.
class LineReader {
 public:
  // Reads from `in` (named `fileName` in problems, which go to `problems`;
  // both must outlive the reader).
  LineReader(std::istream& in, std::string fileName, ImportProblems& problems,
             std::size_t blockSize = std::size_t{1} << 20, std::size_t maxUnit = maxUnitBytes);

  // Reads the next line. Returns false at the end of the text, or after a
  // read error, which is reported.
  bool next();

  // The line last read, valid until the next call of next(), and its number.
  std::string_view line() const { return line_; }
  std::int64_t lineNumber() const { return lineNumber_; }

  // The place of byte `offset` (from 0) of the line last read.
  TextPlace place(std::size_t offset) const { return {fileName_, lineNumber_, static_cast<std::int64_t>(offset) + 1}; }
  const std::string& fileName() const { return fileName_; }

 private:
  BlockBuffer buffer_;
  std::string fileName_;
  ImportProblems& problems_;
  std::string_view line_;
  std::int64_t lineNumber_ = 0;
  std::size_t consumed_ = 0;  // bytes of the line last read, its line end included
};

}  // namespace marlowen
