/*
 * Turns a group comparison into plots, one item at a time. For each item the first chart lays the
 * groups' expected scores over each other, and one chart per group follows when the report holds
 * option curves. Data go from the report's nested vectors, indexed by item and then group, into
 * chart series over its display values, while the header supplies the reference marks and the
 * subtitle.
 */
#include "report/group_charts.h"

#include <algorithm>

#include "plots/chart_style.h"
#include "project/project_items.h"
#include "report/display_scale.h"
#include "report/report_layout.h"

namespace marlowen {
namespace {

// The option curves of group `group` for item `index`, styled as the
// report's option plots.
ReportChart groupOptionChart(const ProjectRecords& records, const GroupReport& report, const ItemView& item,
                             std::size_t index, std::size_t group, const ShownLabels& labels) {
  Chart chart;
  chart.title = shownItemName(labels, index) + ": option curves of group " + report.groups[group];
  chart.subtitle = displayText(records.header.titleLine1);
  chart.x.label = std::string(scaleTitle(DisplayScale::normal));
  chart.y.label = "Probability of choosing the option";
  chart.y.low = 0.0;
  chart.y.high = 1.0;
  const ScaleArrays normal = scaleArrays(records.header, DisplayScale::normal);
  chart.xMarks.assign(normal.references.begin(), normal.references.end());
  chart.xMarksName = "Reference values";
  for (std::size_t o = 0; o < item.options.size(); ++o) {
    // The key is asked for only in multiple-choice items, so no option of another item is marked
    // as right.
    const bool key = item.multipleChoice() && static_cast<int>(o) == item.key();
    chart.series.push_back({shownOptionName(labels, index, o, item.options[o].code) + (key ? ", right answer" : ""),
                            optionStyle(static_cast<int>(o), key), report.displayValues,
                            report.optionCurves[index][group][o], {}, {}});
  }
  // Groups count from 0 in the report but from 1 in the name, so group 0 ends in
  // "-group-1-options".
  return {itemStem(index, records.items.size()) + "-group-" + std::to_string(group + 1) + "-options", index,
          std::move(chart)};
}

}  // namespace

std::vector<ReportChart> groupItemCharts(const ProjectRecords& records, const GroupReport& report, std::size_t i,
                                         const ShownLabels& labels) {
  const ProjectItems items(records.items, records.options);
  // An absent or refused report has no curves and so gives no charts.
  if (i >= report.curves.size()) return {};
  const ScaleArrays normal = scaleArrays(records.header, DisplayScale::normal);
  // Every row carries the same reference name, so the first one is enough.
  const std::string reference = report.rows.empty() ? std::string() : report.rows.front().reference;
  Chart chart;
  chart.title = shownItemName(labels, i) + ": expected item score by group";
  chart.subtitle = displayText(records.header.titleLine1);
  chart.x.label = std::string(scaleTitle(DisplayScale::normal));
  chart.y.label = "Expected item score";
  // The axis spans at least the scores the item can give.
  chart.y.low = 0.0;
  // Weights -1, 0 and 2 give an axis from -1 to 2. As 0 takes part in both limits, weights 1 and 2
  // still give 0 to 2.
  for (const QVOptions& option : items[i].options) {
    chart.y.low = std::min(*chart.y.low, static_cast<double>(option.weight));
    chart.y.high = std::max(chart.y.high.value_or(0.0), static_cast<double>(option.weight));
  }
  chart.xMarks.assign(normal.references.begin(), normal.references.end());
  chart.xMarksName = "Reference values";
  int other = 0;
  // The counter moves only for groups other than the reference, so their styles run on without a
  // gap: with the reference second of three, the groups get 1, 0 and 2.
  for (std::size_t g = 0; g < report.groups.size(); ++g) {
    const bool isReference = report.groups[g] == reference;
    chart.series.push_back({report.groups[g] + (isReference ? " (reference)" : ""),
                            optionStyle(isReference ? 0 : ++other, isReference), report.displayValues,
                            report.curves[i][g], {}, {}});
  }
  std::vector<ReportChart> charts;
  charts.push_back({itemStem(i, items.size()) + "-groups", i, std::move(chart)});
  // Empty unless the report was read with its options.
  if (i < report.optionCurves.size()) {
    for (std::size_t g = 0; g < report.groups.size(); ++g) {
      charts.push_back(groupOptionChart(records, report, items[i], i, g, labels));
    }
  }
  return charts;
}

std::vector<ReportChart> groupCharts(const ProjectRecords& records, const GroupReport& report,
                                     const ShownLabels* labels) {
  const ShownLabels shown = labels ? *labels : shownLabels(ProjectItems(records.items, records.options), nullptr);
  std::vector<ReportChart> charts;
  for (std::size_t i = 0; i < records.items.size(); ++i) {
    // The returned vector lives until the loop ends, so its charts can be moved out instead of
    // copied.
    for (ReportChart& chart : groupItemCharts(records, report, i, shown)) charts.push_back(std::move(chart));
  }
  return charts;
}

}  // namespace marlowen
