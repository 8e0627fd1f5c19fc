#pragma once

#include <cstddef>

namespace marlowen {

// Bytes first to last (unsigned), every one of which is an answer code
// stored as itself for each item of a run of columns; empty when last <
// first.
struct CodeRange {
  unsigned char first = 1;
  unsigned char last = 0;
  bool empty() const { return last < first; }
};

// How takeAnswerCells gathers the answers: 32 bytes at a time, or 16 with a
// byte shuffle, or 16 the basic way every processor has; a way the
// processor lacks falls back to the next. All give the same.
enum class CellGathering { widest, shuffled, basic };

// The quick way through the last columns of a plain CSV line when all of
// them are items: from `cells` (the first item cell) to the line feed at
// `lineEnd` the line must hold exactly `count` cells, each empty or one byte
// of `codes` (not empty). Writes the answer of each cell to `out` (`count`
// bytes): the byte itself, or omittedAnswer for an empty cell, and returns
// true. Returns false for a line that does not fit that shape (having
// written anything within `out`'s `count` + 32 bytes): a longer cell,
// another byte, or too few or too many cells. Reads 16 or 32 bytes at a time;
// memory up to `readableEnd` (past the line feed) may be read.
bool takeAnswerCells(const char* cells, const char* lineEnd, const char* readableEnd, std::size_t count,
                     char delimiter, CodeRange codes, char* out, CellGathering gathering = CellGathering::widest);

}  // namespace marlowen
