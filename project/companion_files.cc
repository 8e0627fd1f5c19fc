/*
 * Writes the CSV files that stand beside a project and reads two of them back, the labels and the
 * ids. Rows are built through companionField, and readCompanionRecords undoes its quoting. A
 * reader takes in the whole file, then checks its shape against the project before it hands out
 * rows. Its result starts as absent, becomes refused once the file is open, and turns to read only
 * after the last check, so an early return in between needs to set nothing but the problem.
 */
#include "project/companion_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace marlowen {
namespace {

// Shared by the writer and the check in readLabelsTable, which also finds cells by this order. The
// refusal message there spells the row out by hand and must change with it.
constexpr const char* labelsHeader[] = {"item", "item_label", "code", "option_label", "value"};

std::string joinedFields(std::span<const std::string> cells) {
  std::string row;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    if (k > 0) row += ',';
    row += companionField(cells[k]);
  }
  return row;
}

std::string lineText(std::size_t record) { return "line " + std::to_string(record + 1); }

}  // namespace

std::string labelsTablePath(std::string_view base) { return std::string(base) + "-labels.csv"; }
std::string examineeIdsPath(std::string_view base) { return std::string(base) + "-ids.csv"; }
std::string examineeGroupsPath(std::string_view base) { return std::string(base) + "-groups.csv"; }

// Turns a"b into "a""b". Empty text stays an empty, unquoted field.
std::string companionField(std::string_view text) {
  const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                      (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quoted) return std::string(text);
  std::string field = "\"";
  for (char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

void writeLabelsTable(std::ostream& out, std::span<const ItemText> items) {
  std::string text;
  for (const char* name : labelsHeader) text += std::string(text.empty() ? "" : ",") + name;
  text += '\n';
  // An item without options gets no row, so its label is not kept, but it still uses up its
  // number: the reader counts items the same way.
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (const OptionText& option : items[i].options) {
      const std::string cells[] = {std::to_string(i + 1), items[i].label, std::string(1, option.code), option.label,
                                   option.value};
      text += joinedFields(cells);
      text += '\n';
    }
  }
  out << text;
}

std::string examineeIdsRow(std::span<const std::string> cells) { return joinedFields(cells) + "\n"; }

std::string examineeGroupRow(std::uint64_t number, std::string_view group) {
  return std::to_string(number) + "," + companionField(group) + "\n";
}

std::optional<std::vector<std::vector<std::string>>> readCompanionRecords(std::istream& in) {
  // The braces matter: with parentheses this line would declare a function.
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string cell;
  bool quoted = false;
  // True once a character has been seen since the last line end. It keeps a last row that has no
  // line end, and keeps a closing line end from adding an empty record.
  bool inRecord = false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (quoted) {
      if (c != '"') {
        cell += c;
      } else if (k + 1 < text.size() && text[k + 1] == '"') {
        cell += '"';
        ++k;
      } else {
        quoted = false;
      }
      continue;
    }
    inRecord = true;
    // A quote opens a quoted stretch anywhere in a cell, not just at its start: a"b,c"d reads as
    // the one cell ab,cd.
    if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      record.push_back(std::move(cell));
      cell.clear();
    } else if (c == '\n' || c == '\r') {
      // "\r\n" is one line end, and a lone "\r" is one too. A blank line is not skipped but gives
      // a record of one empty cell, so it counts as a row in the readers' checks.
      if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
      record.push_back(std::move(cell));
      cell.clear();
      records.push_back(std::move(record));
      record.clear();
      inRecord = false;
    } else {
      cell += c;
    }
  }
  if (quoted) return std::nullopt;
  if (inRecord) {
    record.push_back(std::move(cell));
    records.push_back(std::move(record));
  }
  return records;
}

LabelsTable readLabelsTable(const std::string& path, const ProjectItems& items) {
  LabelsTable table;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return table;
  table.status = CompanionStatus::refused;
  const auto records = readCompanionRecords(in);
  if (!records || records->empty()) {
    table.problem = records ? "is empty" : "ends inside a quoted field";
    return table;
  }
  const std::vector<std::string> header(std::begin(labelsHeader), std::end(labelsHeader));
  if ((*records)[0] != header) {
    table.problem = "does not begin with the header row item,item_label,code,option_label,value";
    return table;
  }
  // Checked before the loop, which takes one record per option without looking for the end. The
  // subtraction cannot wrap, as an empty file was refused above.
  if (records->size() - 1 != items.optionTotal()) {
    table.problem = "has " + std::to_string(records->size() - 1) + " option rows; the project has " +
                    std::to_string(items.optionTotal()) + " options";
    return table;
  }
  std::size_t row = 1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    ItemText& item = table.items.emplace_back();
    for (const QVOptions& option : items[i].options) {
      const std::vector<std::string>& cells = (*records)[row];
      // The number of cells is tested first because the other tests index into them, and the
      // length of the code before its byte is read. The item number is compared as text, so "01"
      // is refused for item 1.
      if (cells.size() != header.size() || cells[0] != std::to_string(i + 1) || cells[2].size() != 1 ||
          cells[2][0] != option.code) {
        table.problem = lineText(row) + " does not describe option " + std::string(1, option.code) + " of item " +
                        std::to_string(i + 1);
        table.items.clear();
        return table;
      }
      // The label comes from the row of the item's first option; a different label in its later
      // rows goes unnoticed.
      if (item.options.empty()) item.label = cells[1];
      item.options.push_back({option.code, cells[3], cells[4]});
      ++row;
    }
  }
  table.status = CompanionStatus::read;
  return table;
}

LabelsTable readProjectLabels(const ProjectRecords& records, const std::string& projectPath) {
  std::string path = labelsTablePath(records.header.dataFileBase);
  std::error_code error;
  // Presence alone decides: a table found here but refused is not made up for by the one beside
  // the project. An error while looking counts as not there. The second choice for dir/p.qv is
  // dir/p-labels.csv.
  if (!std::filesystem::exists(path, error)) {
    path = labelsTablePath(std::filesystem::path(projectPath).replace_extension().string());
  }
  LabelsTable table = readLabelsTable(path, ProjectItems(records.items, records.options));
  if (table.status == CompanionStatus::refused) table.problem = path + " " + table.problem;
  return table;
}

ExamineeIds readExamineeIds(const std::string& path, std::size_t examinees) {
  ExamineeIds ids;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return ids;
  ids.status = CompanionStatus::refused;
  const auto records = readCompanionRecords(in);
  if (!records || records->empty()) {
    ids.problem = records ? "is empty" : "ends inside a quoted field";
    return ids;
  }
  if (records->size() - 1 != examinees) {
    ids.problem = "holds " + std::to_string(records->size() - 1) + " examinees; the project has " +
                  std::to_string(examinees);
    return ids;
  }
  const std::size_t columns = (*records)[0].size();
  // Cells are quoted anew, not copied from the file, so quotes that were not needed are gone:
  // "id",name becomes id,name.
  ids.header = joinedFields((*records)[0]);
  ids.rows.reserve(examinees);
  for (std::size_t row = 1; row < records->size(); ++row) {
    if ((*records)[row].size() != columns) {
      const std::size_t cells = (*records)[row].size();
      ids.problem = lineText(row) + " has " + std::to_string(cells) + (cells == 1 ? " cell" : " cells") +
                    "; the header row has " + std::to_string(columns);
      ids.rows.clear();
      return ids;
    }
    ids.rows.push_back(joinedFields((*records)[row]));
  }
  ids.status = CompanionStatus::read;
  return ids;
}

}  // namespace marlowen
