/*
 * Formats a finished group comparison as three CSV tables and a printed summary; nothing is
 * estimated here. The item table and the summary walk comparison.differences, one entry per item
 * and focal group, and share differenceClassText, while the curve tables walk items, groups and
 * grid points. Group indices in the comparison, the names and the sizes have to refer to the same
 * order of groups.
 */
#include "reports/group_tables.h"

#include <algorithm>
#include <cmath>

#include "reports/csv_text.h"
#include "reports/number_text.h"
#include "reports/project_text.h"

namespace marlowen {
namespace {

std::string real(double value) { return fixedText(value, 6); }
// A value that was not computed becomes an empty cell, so it can't be mistaken for 0.
std::string real(const std::optional<double>& value) { return value ? real(*value) : ""; }

// Either check is enough. Without a Mantel-Haenszel result the area flag decides alone, and class
// A does not count as a flag.
bool flagged(const ItemDifference& row) {
  return row.areaFlagged() || (row.mantelHaenszel && row.mantelHaenszel->differenceClass != DifferenceClass::a);
}

}  // namespace

// The sign of delta is added for classes B and C alone: class c with delta -1.6 reads "C-". The
// class itself is taken as given and not worked out again from delta.
std::string differenceClassText(const MantelHaenszel& result) {
  switch (result.differenceClass) {
    case DifferenceClass::a:
      return "A";
    case DifferenceClass::b:
      return result.delta < 0 ? "B-" : "B+";
    case DifferenceClass::c:
      return result.delta < 0 ? "C-" : "C+";
  }
  return {};
}

// This text only describes the rules; the flags come from areaFlagged and differenceClass, so a
// changed threshold there has to be changed here too. As an example, alpha 2 gives delta -2.35 x
// 0.693 = -1.63. With se 0.3 that is class C, since 1.63 is at least 1.5 and 0.63 exceeds 1.645 x
// 0.3 = 0.49; with se 0.9 it is A, since 1.63 is below 1.96 x 0.9 = 1.76.
std::string groupRulesText() {
  return "areas: focal minus reference expected item score, weighted by the focal group's examinees per "
         "display value; area flag when |signed area| > 1.96 bootstrap standard errors\n"
         "Mantel-Haenszel (right answers of multiple-choice items, strata = total scores): "
         "delta = -2.35 ln(alpha); A: |delta| < 1 or |delta| <= 1.96 se; "
         "C: |delta| >= 1.5 and |delta| - 1 > 1.645 se; B: otherwise; "
         "- favours the reference group, + the focal group\n";
}

std::string groupItemsCsv(const ProjectItems& items, const ShownLabels& labels, const GroupAssignment& groups,
                          int reference, const GroupComparison& comparison) {
  std::string out;
  appendCsvRow(out, {"item", "item_name", "item_label", "focal_group", "reference_group", "focal_n", "reference_n", "signed_area",
                     "unsigned_area", "signed_area_se", "unsigned_area_se", "area_flag", "mh_alpha", "mh_delta",
                     "mh_delta_se", "mh_class"});
  const auto r = static_cast<std::size_t>(reference);
  for (const ItemDifference& row : comparison.differences) {
    const auto f = static_cast<std::size_t>(row.focal);
    // Twelve cells that each row has; the four Mantel-Haenszel cells follow, to match the 16 names
    // of the header.
    std::vector<std::string> cells = {std::to_string(row.item + 1),
                                      labels.names[row.item],
                                      labels.items[row.item],
                                      groups.names[f],
                                      groups.names[r],
                                      std::to_string(groups.sizes[f]),
                                      std::to_string(groups.sizes[r]),
                                      real(row.signedArea),
                                      real(row.unsignedArea),
                                      real(row.signedAreaError),
                                      real(row.unsignedAreaError),
                                      row.areaFlagged() ? "yes" : ""};
    if (const auto& mh = row.mantelHaenszel) {
      for (std::string cell : {real(mh->alpha), real(mh->delta), real(mh->deltaError), differenceClassText(*mh)}) {
        cells.push_back(std::move(cell));
      }
    } else {
      // Four empty cells keep the row as wide as the header when there is no result.
      cells.insert(cells.end(), 4, "");
    }
    appendCsvRow(out, cells);
  }
  return out;
}

std::string groupCurvesCsv(const ProjectItems& items, const ShownLabels& labels, const GroupAssignment& groups,
                           std::span<const float> grid, const GroupComparison& comparison) {
  std::string out;
  appendCsvRow(out, {"item", "item_name", "item_label", "group", "display_value", "expected_score"});
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (std::size_t g = 0; g < groups.names.size(); ++g) {
      // Expected scores are held per group with one row per item, and the values in the row go
      // with the points of `grid` by index, so the row must be at least as long as the grid.
      const std::span<const float> scores = comparison.expectedScores[g].row(i);
      for (std::size_t k = 0; k < grid.size(); ++k) {
        appendCsvRow(out, {std::to_string(i + 1), labels.names[i], labels.items[i], groups.names[g],
                           shortestText(grid[k]), shortestText(scores[k])});
      }
    }
  }
  return out;
}

std::string groupOptionsCsv(const ProjectItems& items, const ShownLabels& labels, const GroupAssignment& groups,
                            std::span<const float> grid, const GroupComparison& comparison) {
  std::string out;
  appendCsvRow(out, {"item", "item_name", "item_label", "option", "group", "display_value", "probability"});
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (int o = 0; o < items[i].optionCount(); ++o) {
      for (std::size_t g = 0; g < groups.names.size(); ++g) {
        // A group's curves have one row per option over all items, so option o of this item is
        // found at firstOption + o. An item without options adds no rows to the table.
        const std::span<const int> curve = comparison.curves[g].row(items[i].firstOption + o);
        for (std::size_t k = 0; k < grid.size(); ++k) {
          // Curves are whole thousandths; dividing by 1000.0 keeps the fraction, so 250 becomes
          // 0.25 where an integer division would give 0.
          appendCsvRow(out, {std::to_string(i + 1), labels.names[i], labels.items[i], std::to_string(o + 1),
                             groups.names[g], shortestText(grid[k]), realText(curve[k] / 1000.0)});
        }
      }
    }
  }
  return out;
}

std::string groupSummaryText(const std::string& projectPath, const ProjectItems& items, const GroupAssignment& groups,
                             const ComparisonSettings& settings, const GroupComparison& comparison) {
  std::string out = "project: " + projectPath + "\n";
  // groupOf has one entry per examinee, and those beyond the sum of the group sizes are in no
  // group: 100 entries with groups of 40 and 50 leave 10. The sum must not exceed the entries, as
  // the unsigned difference would wrap around.
  std::size_t grouped = 0;
  for (std::size_t size : groups.sizes) grouped += size;
  out += "examinees: " + std::to_string(groups.groupOf.size()) + " (" +
         std::to_string(groups.groupOf.size() - grouped) + " in no group)\n";
  out += "groups:";
  for (std::size_t g = 0; g < groups.names.size(); ++g) {
    out += (g == 0 ? " \"" : ", \"") + groups.names[g] + "\" " + std::to_string(groups.sizes[g]);
  }
  out += "\nreference: \"" + groups.names[static_cast<std::size_t>(settings.reference)] + "\"\n";
  out += "strata: " + std::to_string(comparison.strata) + " total scores\n";
  out += "bootstrap: " + std::to_string(settings.replicates) + " replicates, seed " + std::to_string(settings.seed) +
         "\n";
  out += groupRulesText();

  // Pointers into comparison.differences, which stays unchanged here, so sorting them leaves the
  // order used by the item table alone.
  std::vector<const ItemDifference*> rows;
  for (const ItemDifference& row : comparison.differences) {
    if (flagged(row)) rows.push_back(&row);
  }
  // The sort is stable, so pairs with equal unsigned areas keep the order of the comparison.
  std::stable_sort(rows.begin(), rows.end(), [](const ItemDifference* a, const ItemDifference* b) {
    return a->unsignedArea > b->unsignedArea;
  });
  out += "flagged: " + std::to_string(rows.size()) + " of " + std::to_string(comparison.differences.size()) +
         " item and focal group pairs\n";
  // With nothing flagged the table and its header are left out, and the count line above reads 0.
  if (!rows.empty()) {
    out += "item\titem_label\tfocal_group\tsigned_area\tunsigned_area\tsigned_area_se\tarea_flag\tmh_delta\t"
           "mh_delta_se\tmh_class\n";
    for (const ItemDifference* row : rows) {
      const auto& mh = row->mantelHaenszel;
      // The label is the project's own, through displayText, whereas the CSV tables use the
      // ShownLabels they are given. Areas get four decimals and deltas two, fewer than the six in
      // the item table. Missing results leave empty cells between the tabs, so the columns still
      // line up.
      out += std::to_string(row->item + 1) + "\t" + displayText(items[row->item].record->label) + "\t" +
             groups.names[static_cast<std::size_t>(row->focal)] + "\t" + fixedText(row->signedArea, 4) + "\t" +
             fixedText(row->unsignedArea, 4) + "\t" +
             (row->signedAreaError ? fixedText(*row->signedAreaError, 4) : "") + "\t" +
             (row->areaFlagged() ? "yes" : "") + "\t" + (mh ? fixedText(mh->delta, 2) : "") + "\t" +
             (mh ? fixedText(mh->deltaError, 2) : "") + "\t" + (mh ? differenceClassText(*mh) : "") + "\n";
    }
  }
  return out + "\n";
}

}  // namespace marlowen
