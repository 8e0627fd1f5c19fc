#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/results_table.h"

// The pieces of the report's CSV tables: comma-separated fields, a header
// row, rows ended by "\n". Reals go in as shortestText (number_text/number_writing.h) makes
// them, which reads back exactly in any locale.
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

}  // namespace marlowen
