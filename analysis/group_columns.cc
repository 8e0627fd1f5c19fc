/*
 * Turns a group comparison into tables of named columns, and its difference classes into short
 * texts. Each table function declares its columns once, then walks the comparison and adds one
 * cell per column, left to right, closing each row with endRow; done completes the missing marks
 * and hands the table over. The builder matches cells to columns by position alone, so the order
 * of the calls must follow the order of the declared columns.
 */
#include "analysis/group_columns.h"

#include <optional>

namespace marlowen {
namespace {

// "A", "B" or "C", followed by `direction` unless A.
std::string classText(DifferenceClass differenceClass, const char* direction) {
  switch (differenceClass) {
    case DifferenceClass::a:
      return "A";
    case DifferenceClass::b:
      return std::string("B") + direction;
    case DifferenceClass::c:
      return std::string("C") + direction;
  }
  return {};
}

// Columns filled row by row: each cell added to the next column in order.
class ColumnsBuilder {
 public:
  explicit ColumnsBuilder(std::initializer_list<std::pair<const char*, CellKind>> columns) {
    for (const auto& [name, kind] : columns) table_.columns.push_back({name, kind, {}, {}, {}});
  }

  void number(double value) { next().numbers.push_back(value); }
  void number(const std::optional<double>& value) {
    TableColumn& column = next();
    // The placeholder 0.0 keeps the numbers in step with the rows; the missing mark tells it from
    // a real zero.
    column.numbers.push_back(value.value_or(0.0));
    markMissing(column, !value);
  }
  void text(std::string value) { next().texts.push_back(std::move(value)); }
  void optionalText(const std::optional<std::string>& value) {
    TableColumn& column = next();
    column.texts.push_back(value.value_or(""));
    markMissing(column, !value);
  }
  // `count` cells without a value, numbers or texts as their columns hold.
  void missing(std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
      TableColumn& column = next();
      if (column.kind == CellKind::text) {
        column.texts.emplace_back();
      } else {
        column.numbers.push_back(0.0);
      }
      markMissing(column, true);
    }
  }
  void endRow() {
    ++table_.rows;
    at_ = 0;
  }
  ResultsTable done() {
    for (TableColumn& column : table_.columns) {
      // Cells after the last marked one may have left no mark. With the second of four rows
      // missing, the marks false, true become false, true, false, false; a column without missing
      // cells keeps an empty list.
      if (!column.missing.empty()) column.missing.resize(table_.rows, false);
    }
    return std::move(table_);
  }

 private:
  // Each row must add exactly one cell per column before endRow, since the position is used as it
  // is.
  TableColumn& next() { return table_.columns[at_++]; }
  void markMissing(TableColumn& column, bool isMissing) {
    // An empty list means that no cell is missing so far, so marks start with the first missing
    // cell.
    if (!isMissing && column.missing.empty()) return;
    // `rows` counts the finished rows and so is the index of the current one. The resize fills in
    // false for earlier rows that left no mark, which puts the new mark at this row; it must
    // therefore come before endRow.
    column.missing.resize(table_.rows, false);
    column.missing.push_back(isMissing);
  }

  ResultsTable table_;
  std::size_t at_ = 0;
};

}  // namespace

std::string differenceClassText(const MantelHaenszel& result) {
  return classText(result.differenceClass, result.delta < 0 ? "-" : "+");
}

std::string orderedClassText(const OrderedDifference& result) {
  // Taken without a direction so that the letter can be doubled: class B with a difference of -0.2
  // gives "BB-".
  const std::string letter = classText(result.differenceClass, "");
  if (result.differenceClass == DifferenceClass::a) return letter + letter;
  return letter + letter + (result.standardizedMeanDifference < 0 ? "-" : "+");
}

std::string areaClassText(const ItemDifference& row) {
  const std::optional<DifferenceClass> areaClass = row.areaClass();
  if (!areaClass) return "";
  // A signed area of -0.4 that itself reaches class B gives "B-" when the row's class is B; if it
  // is in class A while the row's class is C, the text is a bare "C".
  const bool bySignedArea = row.signedAreaClass == areaClass;
  return classText(*areaClass, !bySignedArea ? "" : row.signedArea < 0 ? "-" : "+");
}

std::string logisticClassText(const LogisticDif& result) { return classText(result.differenceClass, ""); }

ResultsTable groupItemsTable(const ShownLabels& labels, const GroupAssignment& groups, int reference,
                             const GroupComparison& comparison) {
  using enum CellKind;
  // The cells added in the loop must keep this order and number; the blocks for the three optional
  // checks take 4, 6 and 5 columns.
  ColumnsBuilder table{{"item", count},
                       {"item_name", text},
                       {"item_label", text},
                       {"focal_group", text},
                       {"reference_group", text},
                       {"focal_n", count},
                       {"reference_n", count},
                       {"signed_area", fixed},
                       {"unsigned_area", fixed},
                       {"signed_area_se", fixed},
                       {"unsigned_area_se", fixed},
                       {"signed_area_p", fixed},
                       {"unsigned_area_p", fixed},
                       {"area_class", text},
                       {"mh_alpha", fixed},
                       {"mh_delta", fixed},
                       {"mh_delta_se", fixed},
                       {"mh_class", text},
                       {"lr_uniform_chisq", fixed},
                       {"lr_uniform_p", fixed},
                       {"lr_nonuniform_chisq", fixed},
                       {"lr_nonuniform_p", fixed},
                       {"lr_delta_r2", fixed},
                       {"lr_class", text},
                       {"mantel_chisq", fixed},
                       {"mantel_p", fixed},
                       {"smd", fixed},
                       {"smd_effect", fixed},
                       {"smd_class", text},
                       {"left_out_of_matching", text}};
  const auto r = static_cast<std::size_t>(reference);
  for (const ItemDifference& row : comparison.differences) {
    const auto f = static_cast<std::size_t>(row.focal);
    table.number(static_cast<double>(row.item + 1));
    table.text(labels.names[row.item]);
    table.text(labels.items[row.item]);
    table.text(groups.names[f]);
    table.text(groups.names[r]);
    table.number(static_cast<double>(groups.sizes[f]));
    table.number(static_cast<double>(groups.sizes[r]));
    table.number(row.signedArea);
    table.number(row.unsignedArea);
    table.number(row.signedAreaError);
    table.number(row.unsignedAreaError);
    table.number(row.signedAreaP);
    table.number(row.unsignedAreaP);
    const std::string areaClass = areaClassText(row);
    table.optionalText(areaClass.empty() ? std::nullopt : std::optional(areaClass));
    if (const auto& mh = row.mantelHaenszel) {
      table.number(mh->alpha);
      table.number(mh->delta);
      table.number(mh->deltaError);
      table.text(differenceClassText(*mh));
    } else {
      // As many cells as the branch above adds; a different number would put the rest of the row
      // under the wrong columns. The same holds for the two checks below.
      table.missing(4);
    }
    if (const auto& lr = row.logistic) {
      table.number(lr->uniformChiSquare);
      table.number(lr->uniformP);
      table.number(lr->nonUniformChiSquare);
      table.number(lr->nonUniformP);
      table.number(lr->deltaR2);
      table.text(logisticClassText(*lr));
    } else {
      table.missing(6);
    }
    if (const auto& ordered = row.ordered) {
      table.number(ordered->chiSquare);
      table.number(ordered->p);
      table.number(ordered->standardizedMeanDifference);
      table.number(ordered->effectSize);
      table.text(orderedClassText(*ordered));
    } else {
      table.missing(5);
    }
    // `leftOut` may be shorter than the item list, so the size is tested before the entry is read;
    // an item past its end counts as kept.
    const bool leftOut = row.item < comparison.leftOut.size() && comparison.leftOut[row.item];
    table.optionalText(leftOut ? std::optional<std::string>("yes") : std::nullopt);
    table.endRow();
  }
  return table.done();
}

ResultsTable groupCurvesTable(const ProjectItems& items, const ShownLabels& labels, const GroupAssignment& groups,
                              std::span<const float> grid, const GroupComparison& comparison) {
  using enum CellKind;
  ColumnsBuilder table{{"item", count},  {"item_name", text},     {"item_label", text},
                       {"group", text},  {"display_value", shortest}, {"expected_score", shortest}};
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (std::size_t g = 0; g < groups.names.size(); ++g) {
      // One table per group with a row per item; the row must hold a score for each display value
      // of `grid`. Ten items, two groups and 51 display values give 1020 table rows.
      const std::span<const float> scores = comparison.expectedScores[g].row(i);
      for (std::size_t k = 0; k < grid.size(); ++k) {
        table.number(static_cast<double>(i + 1));
        table.text(labels.names[i]);
        table.text(labels.items[i]);
        table.text(groups.names[g]);
        table.number(grid[k]);
        table.number(scores[k]);
        table.endRow();
      }
    }
  }
  return table.done();
}

ResultsTable groupOptionsTable(const ProjectItems& items, const ShownLabels& labels, const GroupAssignment& groups,
                               std::span<const float> grid, const GroupComparison& comparison) {
  using enum CellKind;
  ColumnsBuilder table{{"item", count},  {"item_name", text},         {"item_label", text},  {"option", count},
                       {"group", text},  {"display_value", shortest}, {"probability", general}};
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (int o = 0; o < items[i].optionCount(); ++o) {
      for (std::size_t g = 0; g < groups.names.size(); ++g) {
        // The options of all items share one table, so the row is the item's first option plus
        // `o`: with firstOption 4, the third option (o = 2) is row 6.
        const std::span<const int> curve = comparison.curves[g].row(items[i].firstOption + o);
        for (std::size_t k = 0; k < grid.size(); ++k) {
          table.number(static_cast<double>(i + 1));
          table.text(labels.names[i]);
          table.text(labels.items[i]);
          table.number(o + 1);
          table.text(groups.names[g]);
          table.number(grid[k]);
          // Curves are kept in thousandths, so 250 becomes 0.25; dividing by the double 1000.0
          // avoids integer division.
          table.number(curve[k] / 1000.0);
          table.endRow();
        }
      }
    }
  }
  return table.done();
}

}  // namespace marlowen
