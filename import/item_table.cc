/*
 * Builds an ItemTable from CSV text: the header row becomes a list of Column values, and each
 * later row is read cell by cell, with readField choosing the parsing by the column at the same
 * position. Problems are reported and reading goes on with the next cell or row, so one pass can
 * show several mistakes. The table is therefore returned even after errors, with the rejected
 * fields mostly left unset, and callers must look at the ImportProblems before relying on it.
 */
#include "import/item_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "import/answer_tally.h"
#include "import/csv_reader.h"
#include "import/text_fields.h"
#include "number_text/number_reading.h"
#include "project/project_format.h"

namespace marlowen {
namespace {

// The order must match columnNames, since columnNamed turns an index into that array into a
// Column. `count` is the array's size and also stands for a header that names no column.
enum class Column { item, label, type, key, codes, weights, optionLabels, count };

constexpr std::array<const char*, static_cast<std::size_t>(Column::count)> columnNames = {
    "item", "label", "type", "key", "codes", "weights", "option labels"};

// The column a header text names, or Column::count for none.
Column columnNamed(std::string_view text) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which bytes above 127 give where char is signed.
  std::string name;
  for (char c : text) {
    name += c == '-' || c == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // When nothing matches, std::find returns the end, whose distance from the start is the array's
  // size, and so Column::count.
  const auto found = std::find(columnNames.begin(), columnNames.end(), name);
  return static_cast<Column>(found - columnNames.begin());
}

std::string knownColumns() {
  std::string known;
  for (const char* name : columnNames) known += (known.empty() ? "" : ", ") + std::string(name);
  return known;
}

std::string lowered(std::string_view text) {
  std::string result;
  for (char c : text) result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

// The parts are views into `text` and must not outlive it. Empty parts are kept, so "a||b" split
// at '|' gives "a", "" and "b", and an empty text gives one empty part.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // k runs one past the last character so that the part after the last separator is added too.
  for (std::size_t k = 0; k <= text.size(); ++k) {
    if (k == text.size() || text[k] == separator) {
      std::string_view part = text.substr(start, k - start);
      while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
      while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
      parts.push_back(part);
      start = k + 1;
    }
  }
  return parts;
}

// Dropping the empty parts makes a run of blanks count as one separator.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> result;
  for (std::string_view part : split(text, ' ')) {
    if (!part.empty()) result.push_back(part);
  }
  return result;
}

// Reads one field of `row` from a cell whose text is not empty.
void readField(Column column, std::string_view text, const TextPlace& place, ItemOverride& row,
               ImportProblems& problems) {
  switch (column) {
    case Column::item:
      row.name = std::string(text);
      row.namePlace = place;
      return;
    case Column::label:
      if (holdsControlCharacter(text)) {
        problems.error(place, "the label " + shownText(text) + " holds a control character");
      }
      row.label = std::string(text);
      row.labelPlace = place;
      return;
    case Column::type: {
      const std::string type = lowered(text);
      if (type == "mc" || type == "m") {
        row.type = 'M';
      } else if (type == "scale" || type == "s") {
        row.type = 'S';
      } else {
        problems.error(place, "the type " + shownText(text) + " is neither mc nor scale");
      }
      return;
    }
    case Column::key:
      if (holdsControlCharacter(text)) {
        problems.error(place, "the key " + shownText(text) + " holds a control character");
        return;
      }
      row.key = std::string(text);
      row.keyPlace = place;
      return;
    case Column::codes: {
      // Answers of one character each may stand side by side ("54321");
      // words separated by blanks, one of them longer, are the answers.
      const std::vector<std::string_view> given = words(text);
      // "10 9 8 NA" is separated and gives four codes; "A B C" and "54321" are not, and give one
      // code per character. A single word is never taken as one longer code: "NA" alone gives N
      // and A.
      const bool separated =
          given.size() > 1 && std::any_of(given.begin(), given.end(), [](std::string_view w) { return w.size() > 1; });
      std::vector<std::string> codes;
      for (std::string_view word : given) {
        // For separated words the step is the word's whole length, so the loop runs once. words()
        // returns no empty word, so the step is never 0.
        for (std::size_t k = 0; k < word.size(); k += separated ? word.size() : 1) {
          const std::string code(separated ? word : word.substr(k, 1));
          if (holdsControlCharacter(code)) {
            problems.error(place, "the codes " + shownText(text) + " hold the control character " +
                                      shownAnswer(code));
            return;
          }
          // A repeated code rejects the whole cell: the return comes before row.codes is set, as
          // it does for the other problems here.
          if (std::find(codes.begin(), codes.end(), code) != codes.end()) {
            problems.error(place, "the codes " + shownText(text) + " hold " + shownAnswer(code) + " twice");
            return;
          }
          codes.push_back(code);
        }
      }
      if (codes.size() > static_cast<std::size_t>(maxOptionsPerItem)) {
        problems.error(place, "the codes " + shownText(text) + " make " + std::to_string(codes.size()) +
                                  " options; an item has at most " + std::to_string(maxOptionsPerItem));
        return;
      }
      row.codes = codes;
      row.codesPlace = place;
      return;
    }
    case Column::weights: {
      std::vector<float> weights;
      for (std::string_view word : words(text)) {
        // One unreadable weight drops the whole list, since a list without it would shift the
        // later weights to the wrong options.
        const NumberRead<float> weight = readDecimalFloat(word);
        if (!weight.ok()) {
          problems.error(place, "the weight " + shownText(word) +
                                    (weight.status == NumberStatus::outOfRange ? " is out of range" : " is not a number"));
          return;
        }
        weights.push_back(weight.value);
      }
      row.weights = weights;
      row.weightsPlace = place;
      return;
    }
    case Column::optionLabels: {
      std::vector<std::string> labels;
      // Split at '|' without dropping empty parts, so that "low||high" keeps three labels and
      // "high" stays with the third option.
      for (std::string_view label : split(text, '|')) {
        if (holdsControlCharacter(label)) {
          problems.error(place, "the option label " + shownText(label) + " holds a control character");
        }
        labels.emplace_back(label);
      }
      row.optionLabels = labels;
      row.optionLabelsPlace = place;
      return;
    }
    case Column::count:
      return;
  }
}

}  // namespace

ItemTable readItemTable(std::istream& in, const std::string& fileName, ImportProblems& problems) {
  CsvReader reader(in, fileName, 0, problems, std::size_t{1} << 16);
  ItemTable table;
  std::vector<ItemOverride>& rows = table.rows;
  if (!reader.next()) {
    // The reader may have failed for a reason already reported, so the table is called empty only
    // while there are no errors.
    if (!problems.hasErrors()) problems.error(reader.textEnd(), "the item table is empty; it needs a header row");
    table.end = reader.textEnd();
    return table;
  }
  std::vector<Column> columns;
  for (const CsvCell& cell : reader.cells()) {
    const Column column = columnNamed(cell.text);
    if (column == Column::count) {
      problems.error(reader.place(cell),
                     "unknown column " + shownText(cell.text) + "; the columns are " + knownColumns());
    } else if (std::find(columns.begin(), columns.end(), column) != columns.end()) {
      problems.error(reader.place(cell), "the column " + shownText(cell.text) + " comes twice");
    }
    // Added even when unknown or repeated, so that columns[j] still belongs to cell j; readField
    // ignores Column::count.
    columns.push_back(column);
  }
  table.byName = std::find(columns.begin(), columns.end(), Column::item) != columns.end();
  while (reader.next()) {
    const std::vector<CsvCell>& cells = reader.cells();
    // The row is added before its length is checked, so a faulty row still holds its place in a
    // table matched by item order.
    ItemOverride& row = rows.emplace_back();
    row.place = reader.place(cells.front());
    if (cells.size() != columns.size()) {
      // A short row is reported at its end, a long one at its first surplus cell: with 3 columns
      // and 5 cells, that is cells[3].
      problems.error(
          cells.size() < columns.size() ? reader.recordEnd() : reader.place(cells[columns.size()]),
          "this row has " + counted(cells.size(), "cell") + "; the header row has " + std::to_string(columns.size()));
      continue;
    }
    for (std::size_t j = 0; j < cells.size(); ++j) {
      if (!cells[j].text.empty()) readField(columns[j], cells[j].text, reader.place(cells[j]), row, problems);
    }
    // An empty item cell never reaches readField, so the name is still unset here.
    if (table.byName && !row.name) {
      problems.error(row.place, "this row names no item; a table with an item column names the item of every row");
    }
  }
  table.end = reader.textEnd();
  return table;
}

}  // namespace marlowen
