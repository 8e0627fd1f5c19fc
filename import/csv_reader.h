#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "import/block_buffer.h"
#include "import/import_problems.h"

namespace marlowen {

// One cell of a CSV record: its text (blanks around an unquoted text
// dropped, a quoted text unquoted) and where that text begins.
struct CsvCell {
  std::string_view text;
  std::int64_t line = 1;
  std::int64_t column = 1;
  bool quoted = false;
};

// Reads comma-, semicolon- or tab-separated text record by record, as
// spreadsheets write it: a cell may be quoted with double quotes, inside
// which the delimiter and line ends are text and a doubled quote stands for
// one; lines end with LF, CRLF or CR; blanks around an unquoted cell are
// dropped; lines that are empty or hold only blanks are skipped. A UTF-8
// byte-order mark at the start is skipped, and so is a first line "sep=;"
// (or "sep=," or "sep=" and a tab), whose delimiter is taken. The text is
// read once, in blocks, holding only the current record besides one block;
// a record longer than `maxUnit` bytes is an error that ends the reading.
class CsvReader {
 public:
  // Reads from `in` (named `fileName` in problems, which go to `problems`;
  // both must outlive the reader). `delimiter` is ',', ';' or '\t', or 0 to
  // take the one found most often outside quotes in the first record (comma
  // on a tie or when there is none).
  CsvReader(std::istream& in, std::string fileName, char delimiter, ImportProblems& problems,
            std::size_t blockSize = std::size_t{1} << 20, std::size_t maxUnit = maxUnitBytes);

  // Reads the next record. Returns false at the end of the text, after a
  // read error (reported), or once the problems are full. A quote that is
  // not closed, and text between a closing quote and the delimiter, are
  // reported; the cell keeps what it read.
  bool next();

  // The record last read as one line of text, when it is one line without
  // quotes or carriage returns; empty otherwise. Its cells are then the line
  // cut at every delimiter, blanks around them dropped. A line feed follows
  // it in memory (for the last line too), so a scan may stop there. Valid
  // until the next call of next().
  std::string_view plainRecord() const { return plain_; }
  // The end of the memory behind plainRecord() that may be read: its line
  // feed and what follows in the reader's buffer.
  const char* readableEnd() const { return readableEnd_; }
  // The line number of the record last read.
  std::int64_t recordLine() const { return recordLine_; }

  // The cells of the record last read; valid until the next call of next().
  const std::vector<CsvCell>& cells();

  // Where the record last read ends (its line end, or the end of the text).
  TextPlace recordEnd() const { return {fileName_, endLine_, endColumn_}; }
  // Where the text ends, once next() has returned false.
  TextPlace textEnd() const { return {fileName_, line_, 1}; }
  // The place of a cell of the record last read.
  TextPlace place(const CsvCell& cell) const { return {fileName_, cell.line, cell.column}; }

  char delimiter() const { return delimiter_; }
  const std::string& fileName() const { return fileName_; }

 private:
  enum class Parse { complete, needMore };
  Parse parseRecord();
  bool isBlankLine();
  // Skips a first line "sep=;" as spreadsheets write it, taking its
  // delimiter unless one was given.
  void skipSeparatorLine();
  // Reports the record being read as too long; returns false.
  bool stopOverlong();
  void detectDelimiter();
  void classifyBytes();

  // What a byte is to the parser.
  enum ByteKind : unsigned char { delimiterByte, lineEnd, plain, other };
  std::array<ByteKind, 256> kind_{};

  BlockBuffer buffer_;
  std::string fileName_;
  char delimiter_;
  ImportProblems& problems_;
  std::vector<CsvCell> cells_;
  std::vector<ImportProblem> pending_;          // problems of the record being parsed
  std::vector<std::size_t> doubledQuoteCells_;  // cells whose text holds "" pairs
  std::string unquoted_;                        // their texts, each "" made one quote
  std::int64_t line_ = 1;                       // line of the next record
  std::int64_t recordLine_ = 1;                 // line of the record last read
  std::string_view plain_;                      // the record last read, when plain
  const char* readableEnd_ = nullptr;
  std::string lastLine_;                        // a last line without line feed, and one
  bool cellsSplit_ = false;                     // whether cells_ holds its cells
  std::int64_t endLine_ = 1;
  std::int64_t endColumn_ = 1;
  std::size_t parsed_ = 0;  // bytes of the record just parsed
  bool started_ = false;
};

}  // namespace marlowen
