/*
 * Turns results tables into CSV text and reads such text back. Writing goes from tableCsv, which
 * prints each cell by its column's kind, through appendCsvRow to csvField, which alone decides on
 * quoting. Reading goes through readCsvColumns, which picks cells by header name and leaves them
 * as text; realOf, countOf and readOptional then turn single cells into numbers.
 */
#include "result_files/csv_text.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "number_text/number_reading.h"
#include "number_text/number_writing.h"
#include "project/companion_files.h"

namespace marlowen {

std::string csvField(std::string_view text) {
  // An empty text holds none of these characters and stays empty without quotes, which is also how
  // a missing cell looks.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted.push_back('"');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

void appendCsvRow(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) out.push_back(',');
    out += csvField(fields[k]);
  }
  out.push_back('\n');
}

std::string tableCsv(const ResultsTable& table) {
  std::string out;
  std::vector<std::string> cells;
  for (const TableColumn& column : table.columns) cells.push_back(column.name);
  appendCsvRow(out, cells);
  for (std::size_t row = 0; row < table.rows; ++row) {
    cells.clear();
    for (const TableColumn& column : table.columns) {
      // This test comes before the cell's value is used, and the empty cell keeps the later
      // columns in place.
      if (column.isMissing(row)) {
        cells.emplace_back();
        continue;
      }
      switch (column.kind) {
        case CellKind::fixed:
          cells.push_back(fixedText(column.numbers[row], 6));
          break;
        case CellKind::shortest:
          // Narrowed to 32 bits first: 0.1f held as a double would otherwise need many more digits
          // than "0.1".
          cells.push_back(shortestText(static_cast<float>(column.numbers[row])));
          break;
        case CellKind::general:
          cells.push_back(realText(column.numbers[row]));
          break;
        case CellKind::count:
          cells.push_back(std::to_string(static_cast<std::uint64_t>(column.numbers[row])));
          break;
        case CellKind::text:
          cells.push_back(column.texts[row]);
          break;
      }
    }
    appendCsvRow(out, cells);
  }
  return out;
}

CsvColumnsRead readCsvColumns(std::string_view text, const std::string& name,
                              std::span<const std::string_view> columns) {
  CsvColumnsRead read;
  std::istringstream in{std::string(text)};
  std::optional<std::vector<std::vector<std::string>>> records = readCompanionRecords(in);
  if (!records) {
    read.problem = name + " ends inside a quoted field";
    return read;
  }
  // An empty text gives an empty header, so it is refused for the first column asked for.
  const std::vector<std::string> header = records->empty() ? std::vector<std::string>() : records->front();
  std::vector<std::size_t> at;
  for (const std::string_view column : columns) {
    // When a name occurs twice in the header, the first column with it is taken.
    const auto found = std::find(header.begin(), header.end(), column);
    if (found == header.end()) {
      read.problem = name + " has no column \"" + std::string(column) + "\"";
      return read;
    }
    at.push_back(static_cast<std::size_t>(found - header.begin()));
  }
  for (std::size_t r = 1; r < records->size(); ++r) {
    const std::vector<std::string>& cells = (*records)[r];
    if (cells.size() != header.size()) {
      read.problem = name + " line " + std::to_string(r + 1) + " has " + std::to_string(cells.size()) +
                     " fields where its header row has " + std::to_string(header.size());
      // Rows taken before the bad one are dropped, so a refused table comes back without rows.
      read.rows.clear();
      return read;
    }
    std::vector<std::string>& row = read.rows.emplace_back();
    for (const std::size_t c : at) row.push_back(cells[c]);
  }
  return read;
}

std::optional<double> realOf(const std::string& cell) {
  const NumberRead<double> read = readDecimal(cell);
  return read.ok() ? std::optional<double>(read.value) : std::nullopt;
}

std::optional<std::uint64_t> countOf(const std::string& cell) {
  const NumberRead<std::int64_t> read = readInteger(cell);
  if (!read.ok() || read.value < 0) return std::nullopt;
  return static_cast<std::uint64_t>(read.value);
}

bool readOptional(const std::string& cell, std::optional<double>& value) {
  if (cell.empty()) {
    value.reset();
    return true;
  }
  // A cell that is not a real also leaves `value` empty, so the old value is gone even when this
  // returns false.
  value = realOf(cell);
  return value.has_value();
}

}  // namespace marlowen
