#include "result_files/group_tables.h"

#include <algorithm>
#include <cmath>

#include "analysis/item_names.h"
#include "number_text/number_writing.h"
#include "result_files/csv_text.h"

namespace marlowen {
namespace {

std::string real(double value) { return fixedText(value, 6); }
std::string real(const std::optional<double>& value) { return value ? real(*value) : ""; }

// The cells of a check that is absent: as many empty ones as it has columns.
void appendEmpty(std::vector<std::string>& cells, std::size_t count) { cells.insert(cells.end(), count, ""); }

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

}  // namespace

std::string differenceClassText(const MantelHaenszel& result) {
  return classText(result.differenceClass, result.delta < 0 ? "-" : "+");
}

std::string orderedClassText(const OrderedDifference& result) {
  const std::string letter = classText(result.differenceClass, "");
  if (result.differenceClass == DifferenceClass::a) return letter + letter;
  return letter + letter + (result.standardizedMeanDifference < 0 ? "-" : "+");
}

std::string areaClassText(const ItemDifference& row) {
  const std::optional<DifferenceClass> areaClass = row.areaClass();
  if (!areaClass) return "";
  const bool bySignedArea = row.signedAreaClass == areaClass;
  return classText(*areaClass, !bySignedArea ? "" : row.signedArea < 0 ? "-" : "+");
}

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
  std::string out;
  appendCsvRow(out, {"item", "item_name", "item_label", "focal_group", "reference_group", "focal_n", "reference_n", "signed_area",
                     "unsigned_area", "signed_area_se", "unsigned_area_se", "signed_area_p", "unsigned_area_p",
                     "area_class", "mh_alpha", "mh_delta", "mh_delta_se", "mh_class", "lr_uniform_chisq",
                     "lr_uniform_p", "lr_nonuniform_chisq", "lr_nonuniform_p", "lr_delta_r2", "lr_class",
                     "mantel_chisq", "mantel_p", "smd", "smd_effect", "smd_class", "left_out_of_matching"});
  const auto r = static_cast<std::size_t>(reference);
  for (const ItemDifference& row : comparison.differences) {
    const auto f = static_cast<std::size_t>(row.focal);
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
                                      real(row.signedAreaP),
                                      real(row.unsignedAreaP),
                                      areaClassText(row)};
    if (const auto& mh = row.mantelHaenszel) {
      for (std::string cell : {real(mh->alpha), real(mh->delta), real(mh->deltaError), differenceClassText(*mh)}) {
        cells.push_back(std::move(cell));
      }
    } else {
      appendEmpty(cells, 4);
    }
    if (const auto& lr = row.logistic) {
      for (std::string cell : {real(lr->uniformChiSquare), real(lr->uniformP), real(lr->nonUniformChiSquare),
                               real(lr->nonUniformP), real(lr->deltaR2), classText(lr->differenceClass, "")}) {
        cells.push_back(std::move(cell));
      }
    } else {
      appendEmpty(cells, 6);
    }
    if (const auto& ordered = row.ordered) {
      for (std::string cell : {real(ordered->chiSquare), real(ordered->p), real(ordered->standardizedMeanDifference),
                               real(ordered->effectSize), orderedClassText(*ordered)}) {
        cells.push_back(std::move(cell));
      }
    } else {
      appendEmpty(cells, 5);
    }
    cells.push_back(row.item < comparison.leftOut.size() && comparison.leftOut[row.item] ? "yes" : "");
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
        const std::span<const int> curve = comparison.curves[g].row(items[i].firstOption + o);
        for (std::size_t k = 0; k < grid.size(); ++k) {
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
             (row->logistic ? classText(row->logistic->differenceClass, "") : "") + "\t" +
             (row->ordered ? fixedText(row->ordered->effectSize, 3) : "") + "\t" +
             (row->ordered ? orderedClassText(*row->ordered) : "") + "\n";
    }
  }
  return out + "\n";
}

}  // namespace marlowen
