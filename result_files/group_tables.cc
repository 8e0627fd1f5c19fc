#include "result_files/group_tables.h"

#include <algorithm>
#include <cmath>

#include "analysis/item_names.h"
#include "number_text/number_writing.h"
#include "result_files/csv_text.h"

namespace marlowen {

std::string groupRulesText() {
  return "areas: focal minus reference expected item score, weighted by the focal group's examinees per "
         "display value; p: share of replicates without a difference reaching the area; area class (either "
         "area, p < 0.05): B from 0.05, C from 0.10 times the item's score range, A otherwise; "
         "without a sign the curves cross\n"
         "Mantel-Haenszel (right answers of multiple-choice items, strata = total scores): "
         "delta = -2.35 ln(alpha); A: |delta| < 1 or |delta| <= 1.96 se; "
         "C: |delta| >= 1.5 and |delta| - 1 > 1.645 se; B: otherwise; "
         "- favours the reference group, + the focal group\n"
         "logistic regression (right answers; total score, + group, + score x group): A: delta R2 < 0.035 or "
         "the 2-df test p >= 0.05; C: delta R2 >= 0.070; B: otherwise\n"
         "Mantel (scale items, scores = option weights, strata = total scores) with SMD over the item's SD: "
         "AA: p >= 0.05 or |SMD/SD| <= 0.17; CC: |SMD/SD| > 0.25; BB: otherwise; - harder for the focal group\n";
}

// The numbers (from 1) of the items `comparison` left out of the matching,
// separated by blanks.
std::string leftOutText(const GroupComparison& comparison) {
  std::string text;
  for (std::size_t i = 0; i < comparison.leftOut.size(); ++i) {
    if (comparison.leftOut[i]) text += (text.empty() ? "" : " ") + std::to_string(i + 1);
  }
  return text;
}

std::string groupSettingsCsv(const GroupTableSettings& scale, const GroupAssignment& groups,
                             const ComparisonSettings& settings, const GroupComparison& comparison) {
  std::string out;
  appendCsvRow(out, {"setting", "value"});
  appendCsvRow(out, {"smoothing", shortestText(scale.smoothing)});
  appendCsvRow(out, {"display_values", std::to_string(scale.grid.size())});
  appendCsvRow(out, {"lower_limit", scale.grid.empty() ? "" : shortestText(scale.grid.front())});
  appendCsvRow(out, {"upper_limit", scale.grid.empty() ? "" : shortestText(scale.grid.back())});
  appendCsvRow(out, {"monotone", scale.monotoneRightAnswer ? "yes" : "no"});
  appendCsvRow(out, {"scores", scale.inputScores ? "input" : "computed"});
  appendCsvRow(out, {"reference", groups.names[static_cast<std::size_t>(settings.reference)]});
  appendCsvRow(out, {"replicates", std::to_string(settings.replicates)});
  appendCsvRow(out, {"seed", std::to_string(settings.seed)});
  appendCsvRow(out, {"purification", settings.purify ? "on" : "off"});
  appendCsvRow(out, {"comparisons", std::to_string(comparison.rounds)});
  appendCsvRow(out, {"left_out_of_matching", leftOutText(comparison)});
  return out;
}

std::string groupItemsCsv(const ShownLabels& labels, const GroupAssignment& groups,
                          int reference, const GroupComparison& comparison) {
  return tableCsv(groupItemsTable(labels, groups, reference, comparison));
}

std::string groupCurvesCsv(const ProjectItems& items, const ShownLabels& labels, const GroupAssignment& groups,
                           std::span<const float> grid, const GroupComparison& comparison) {
  return tableCsv(groupCurvesTable(items, labels, groups, grid, comparison));
}

std::string groupOptionsCsv(const ProjectItems& items, const ShownLabels& labels, const GroupAssignment& groups,
                            std::span<const float> grid, const GroupComparison& comparison) {
  return tableCsv(groupOptionsTable(items, labels, groups, grid, comparison));
}

std::string groupSummaryText(const std::string& projectPath, const ProjectItems& items, const GroupAssignment& groups,
                             const ComparisonSettings& settings, const GroupComparison& comparison) {
  std::string out = "project: " + projectPath + "\n";
  std::size_t grouped = 0;
  for (std::size_t size : groups.sizes) grouped += size;
  out += "examinees: " + std::to_string(groups.groupOf.size()) + " (" +
         std::to_string(groups.groupOf.size() - grouped) + " in no group)\n";
  out += "groups:";
  for (std::size_t g = 0; g < groups.names.size(); ++g) {
    out += (g == 0 ? " \"" : ", \"") + groups.names[g] + "\" " + std::to_string(groups.sizes[g]);
  }
  out += "\nreference: \"" + groups.names[static_cast<std::size_t>(settings.reference)] + "\"\n";
  out += "strata: " + std::to_string(comparison.strata) + " matching scores\n";
  const std::string leftOut = leftOutText(comparison);
  out += "matching: total score" + (leftOut.empty() ? std::string() : " without items " + leftOut) + " (" +
         std::to_string(comparison.rounds) + (comparison.rounds == 1 ? " comparison" : " comparisons") +
         (settings.purify ? ", purification on" : ", purification off") + ")\n";
  out += "bootstrap: " + std::to_string(settings.replicates) + " replicates, seed " + std::to_string(settings.seed) +
         "\n";
  out += groupRulesText();

  std::vector<const ItemDifference*> rows;
  for (const ItemDifference& row : comparison.differences) {
    if (differenceFound(row)) rows.push_back(&row);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const ItemDifference* a, const ItemDifference* b) {
    return a->unsignedArea > b->unsignedArea;
  });
  out += "flagged: " + std::to_string(rows.size()) + " of " + std::to_string(comparison.differences.size()) +
         " item and focal group pairs\n";
  if (!rows.empty()) {
    out += "item\titem_label\tfocal_group\tsigned_area\tunsigned_area\tsigned_area_p\tunsigned_area_p\t"
           "area_class\tmh_delta\tmh_delta_se\tmh_class\tlr_delta_r2\tlr_class\tsmd_effect\tsmd_class\n";
    for (const ItemDifference* row : rows) {
      const auto& mh = row->mantelHaenszel;
      out += std::to_string(row->item + 1) + "\t" + displayText(items[row->item].record->label) + "\t" +
             groups.names[static_cast<std::size_t>(row->focal)] + "\t" + fixedText(row->signedArea, 4) + "\t" +
             fixedText(row->unsignedArea, 4) + "\t" + (row->signedAreaP ? fixedText(*row->signedAreaP, 3) : "") +
             "\t" + (row->unsignedAreaP ? fixedText(*row->unsignedAreaP, 3) : "") + "\t" + areaClassText(*row) +
             "\t" + (mh ? fixedText(mh->delta, 2) : "") + "\t" +
             (mh ? fixedText(mh->deltaError, 2) : "") + "\t" + (mh ? differenceClassText(*mh) : "") + "\t" +
             (row->logistic ? fixedText(row->logistic->deltaR2, 4) : "") + "\t" +
             (row->logistic ? logisticClassText(*row->logistic) : "") + "\t" +
             (row->ordered ? fixedText(row->ordered->effectSize, 3) : "") + "\t" +
             (row->ordered ? orderedClassText(*row->ordered) : "") + "\n";
    }
  }
  return out + "\n";
}

}  // namespace marlowen
