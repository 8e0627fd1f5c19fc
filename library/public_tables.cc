/*
 * Converts a table of the results model into the public form, column by column in the same order.
 * The three kinds of real cells become one number kind, and missing cells are marked in a way that
 * suits the column's kind.
 */
#include "library/public_tables.h"

#include <limits>

namespace marlowen::library {

ResultTable publicTable(const std::string& name, const ResultsTable& table) {
  ResultTable out{name, {}};
  for (const TableColumn& column : table.columns) {
    ResultColumn& to = out.columns.emplace_back();
    to.name = column.name;
    switch (column.kind) {
      case CellKind::text:
        to.kind = ColumnKind::text;
        to.texts = column.texts;
        to.missing = column.missing;
        // Goes on to the next column: texts keep their own missing marks and must not reach the
        // numeric copy below.
        continue;
      case CellKind::count:
        to.kind = ColumnKind::count;
        break;
      case CellKind::fixed:
      case CellKind::shortest:
      case CellKind::general:
        to.kind = ColumnKind::number;
        break;
    }
    to.numbers = column.numbers;
    // Count columns come through here too, so a missing count also becomes NaN.
    for (std::size_t row = 0; row < table.rows; ++row) {
      if (column.isMissing(row)) to.numbers[row] = std::numeric_limits<double>::quiet_NaN();
    }
  }
  return out;
}

}  // namespace marlowen::library
