#include "result_files/csv_text.h"

#include "number_text/number_writing.h"

namespace marlowen {

std::string csvField(std::string_view text) {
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
      if (column.isMissing(row)) {
        cells.emplace_back();
        continue;
      }
      switch (column.kind) {
        case CellKind::fixed:
          cells.push_back(fixedText(column.numbers[row], 6));
          break;
        case CellKind::shortest:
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

}  // namespace marlowen
