#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/results_table.h"

// The pieces of the report's CSV tables: comma-separated fields, a header
// row, rows ended by "\n". Reals go in as shortestText (number_text/number_writing.h) makes
// them, which reads back exactly in any locale.
// The pieces of the result files' and the report's CSV tables:
// comma-separated fields, a header row, rows ended by "\n". Reals go in as
// shortestText (number_text/number_writing.h) makes them, which reads back
// exactly in any locale. A table is read back by its columns' names, so that
// a file with more columns, or with them in another order, reads the same.
namespace marlowen {

// `text` as one CSV field: unchanged, or in double quotes with every quote
// doubled when it holds a comma, a quote, a carriage return or a line feed.
std::string csvField(std::string_view text);

// Appends `fields`, each made a CSV field, joined by commas and ended by "\n".
void appendCsvRow(std::string& out, const std::vector<std::string>& fields);

// `table` as CSV: a header row of the column names, then a row per row of
// the table, each cell printed by its column's kind (a real with 6 decimals,
// a 32-bit real in its shortest exact text, a real with 6 significant
// digits, a whole number, a text) and left empty where it is missing.
std::string tableCsv(const ResultsTable& table);
// The rows of a CSV table read back by column name: each row's cells under
// the columns asked for, in the order asked for; or why the table was
// refused.
struct CsvColumnsRead {
  std::vector<std::vector<std::string>> rows;  // without the header row
  std::string problem;                         // empty when read

  bool ok() const { return problem.empty(); }
};

// Reads the CSV text `text` of the file `name` (used only in messages) as
// appendCsvRow writes it, finding each of `columns` in its header row by
// name; columns it does not ask for are left out. Refused with
// "NAME has no column "X"" for the first column its header row lacks, "NAME
// ends inside a quoted field", or "NAME line N has K fields where its header
// row has M".
CsvColumnsRead readCsvColumns(std::string_view text, const std::string& name,
                              std::span<const std::string_view> columns);

// A cell read back as the tables write it, by the import's grammar of
// numbers: a real (nullopt when the cell is not one) and a count (nullopt
// when it is not a whole number of at least 0).
std::optional<double> realOf(const std::string& cell);
std::optional<std::uint64_t> countOf(const std::string& cell);

// A statistic that may be undefined: an empty cell resets `value`; returns
// false when the cell is neither empty nor a real.
bool readOptional(const std::string& cell, std::optional<double>& value);

}  // namespace marlowen
