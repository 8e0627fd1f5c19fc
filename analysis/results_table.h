#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A result as a table of named columns: the one description of its columns
// that the result files print and the library hands to Python and R, so that
// a column added here reaches them all.
namespace marlowen {

// How a column's numbers are printed in a result file.
enum class CellKind {
  fixed,     // a real with 6 decimals
  shortest,  // a 32-bit real in its shortest exact text
  general,   // a real in general notation with 6 significant digits
  count,     // a whole number
  text,      // a text, as it is
};

// One column: its name and one cell per row, numbers (every kind but text)
// or texts; `missing` marks the rows without a value (empty: every row has
// one), which the files leave empty.
struct TableColumn {
  std::string name;
  CellKind kind = CellKind::fixed;
  std::vector<double> numbers;
  std::vector<std::string> texts;
  std::vector<bool> missing;

  bool isMissing(std::size_t row) const { return !missing.empty() && missing[row]; }
};

// A table: columns of one length, `rows`.
struct ResultsTable {
  std::size_t rows = 0;
  std::vector<TableColumn> columns;
};

}  // namespace marlowen
