/*
 * Turns a project's records into charts that carry their data, styles and file stems, ready to be
 * drawn elsewhere. frameOf gathers what the charts of one call share, framedChart starts a chart
 * from it, and the chart builders add curves, points and bands. projectCharts joins the results:
 * first the charts of the whole test, then those of each item in order. Stored floats and
 * thousandths become doubles on the way, and the curves of items are cut to the number of display
 * points.
 */
#include "project_report/project_charts.h"

#include <algorithm>
#include <span>

#include "plots/chart_style.h"
#include "project/project_items.h"
#include "reports/project_text.h"
#include "project_report/report_layout.h"

namespace marlowen {
namespace {

// Copies the values, so the result does not refer back to the records.
std::vector<double> widened(std::span<const float> values) { return {values.begin(), values.end()}; }

// Values stored in thousandths, as proportions.
std::vector<double> fromThousandths(std::span<const std::int32_t> values) {
  std::vector<double> out;
  out.reserve(values.size());
  for (const std::int32_t value : values) out.push_back(value / 1000.0);
  return out;
}

// What every plot of one report shares.
struct Frame {
  // Also the offset of the second curve in testInformation.
  std::size_t count;       // display points
  std::string subtitle;    // the test's title
  ScaleArrays axis;        // the scale on the horizontal axis
  std::string axisTitle;
};

// `axis` and `axisTitle` come apart from `frame` because a density chart has a scale of its own.
// Both must belong to the same scale, or the label would not fit the reference marks.
Chart framedChart(const Frame& frame, std::string title, std::string yLabel, const ScaleArrays& axis,
                  std::string_view axisTitle) {
  Chart chart;
  chart.title = std::move(title);
  chart.subtitle = frame.subtitle;
  chart.x.label = std::string(axisTitle);
  chart.y.label = std::move(yLabel);
  chart.xMarks = widened(axis.references);
  chart.xMarksName = "Reference values";
  return chart;
}

// A plot of one curve over the report's axis, its vertical axis from 0 up.
ReportChart curveChart(const Frame& frame, std::string stem, std::string title, std::string yLabel,
                       std::span<const float> values) {
  // `yLabel` is copied here and moved only below, where it also names the series.
  Chart chart = framedChart(frame, std::move(title), yLabel, frame.axis, frame.axisTitle);
  chart.y.low = 0.0;
  chart.series.push_back({std::move(yLabel), curveStyle(), widened(frame.axis.points), widened(values), {}, {}});
  return {std::move(stem), std::nullopt, std::move(chart)};
}

// The density of one display scale over that scale itself, where the
// density has its meaning.
ReportChart densityChart(const Frame& frame, const QVScale& header, DisplayScale scale, std::string stem,
                         std::string title) {
  // Worked out anew for `scale`, so a density chart does not depend on the scale chosen for the
  // report.
  const ScaleArrays arrays = scaleArrays(header, scale);
  Chart chart = framedChart(frame, std::move(title), "Density", arrays, scaleTitle(scale));
  chart.y.low = 0.0;
  chart.series.push_back({"Density", curveStyle(), widened(arrays.points), widened(arrays.density), {}, {}});
  return {std::move(stem), std::nullopt, std::move(chart)};
}

// Each option is one series with both its smoothed curve and its binned proportions, at the same
// axis points; a stored 250 is plotted as 0.25. Both stored arrays must hold at least
// `frame.count` values, as first() requires.
ReportChart optionChart(const Frame& frame, const ItemView& item, std::size_t index, const std::string& stem,
                        const ShownLabels& labels) {
  Chart chart = framedChart(frame, shownItemName(labels, index) + ": option characteristic curves",
                            "Probability of choosing the option", frame.axis, frame.axisTitle);
  chart.y.low = 0.0;
  chart.y.high = 1.0;
  const std::vector<double> x = widened(frame.axis.points);
  for (std::size_t o = 0; o < item.options.size(); ++o) {
    const QVOptions& option = item.options[o];
    // key() counts only for a multiple-choice item; the options of other items are never marked as
    // right.
    const bool key = item.multipleChoice() && static_cast<int>(o) == item.key();
    chart.series.push_back({shownOptionName(labels, index, o, option.code) + (key ? ", right answer" : ""),
                            optionStyle(static_cast<int>(o), key), x,
                            fromThousandths(std::span(option.curve).first(frame.count)), x,
                            fromThousandths(std::span(option.binnedCurve).first(frame.count))});
  }
  // Two series without data, added for their names and styles: an option's series has both a line
  // and points, and these grey entries say which is which.
  chart.series.push_back({"Lines: smoothed curves", {palette::grey, 1.8, Dash::solid, Marker::none}, {}, {}, {}, {}});
  chart.series.push_back({"Points: binned proportions", {palette::grey, 0.0, Dash::solid, Marker::circle}, {}, {}, {}, {}});
  return {stem + "-options", index, std::move(chart)};
}

ReportChart scoreChart(const Frame& frame, const ItemView& item, std::size_t index, const std::string& stem,
                       const ShownLabels& labels) {
  Chart chart = framedChart(frame, shownItemName(labels, index) + ": expected item score",
                            "Expected item score", frame.axis, frame.axisTitle);
  // The axis spans at least the scores the item can give.
  chart.y.low = 0.0;
  // Widens the axis from 0 both ways: weights -1, 0 and 2 give -1 to 2, weights 1 and 3 give 0 to
  // 3. Without options the upper end stays unset.
  for (const QVOptions& option : item.options) {
    chart.y.low = std::min(*chart.y.low, static_cast<double>(option.weight));
    chart.y.high = std::max(chart.y.high.value_or(0.0), static_cast<double>(option.weight));
  }
  const std::vector<double> x = widened(frame.axis.points);
  const std::vector<double> score = widened(std::span(item.record->expectedItemScore).first(frame.count));
  const std::vector<double> error = fromThousandths(std::span(item.record->expectedScoreError).first(frame.count));
  // Both edges start as the score and are then moved apart: a score of 1.5 with a stored error of
  // 100 (0.1) gives a band from 1.3 to 1.7. The edges are not clipped, so they may pass the item's
  // lowest or highest score.
  Band band{"\u00B1 2 standard errors", bandColour, x, score, score};
  for (std::size_t j = 0; j < frame.count; ++j) {
    band.lower[j] -= 2 * error[j];
    band.upper[j] += 2 * error[j];
  }
  chart.bands.push_back(std::move(band));
  chart.series.push_back({"Expected item score", curveStyle(), x, score, {}, {}});
  return {stem + "-score", index, std::move(chart)};
}

Frame frameOf(const ProjectRecords& records, DisplayScale scale) {
  const QVScale& header = records.header;
  return {static_cast<std::size_t>(header.displayCount), displayText(header.titleLine1), scaleArrays(header, scale),
          std::string(scaleTitle(scale))};
}

}  // namespace

// Gives the same six charts in the same order for every `scale`, which changes only the horizontal
// axis of the first three.
std::vector<ReportChart> testCharts(const ProjectRecords& records, DisplayScale scale) {
  const QVScale& header = records.header;
  const Frame frame = frameOf(records, scale);
  const auto information = std::span(header.testInformation);

  std::vector<ReportChart> charts;
  // The points of the expected-score scale serve as heights here. If that is also the chosen
  // scale, the plot sets them against themselves.
  charts.push_back(curveChart(frame, "expected-total", "Expected total score", "Expected total score",
                              scaleArrays(header, DisplayScale::expectedScore).points));
  charts.push_back(curveChart(frame, "information-normal", "Test information on the standard-normal scale",
                              "Information", information.first(frame.count)));
  // The second curve lies right behind the first, at an offset that moves with the display count:
  // with 21 points, entries 0 to 20 are the first curve and 21 to 41 the second.
  charts.push_back(curveChart(frame, "information-expected-score", "Test information on the expected-score scale",
                              "Information", information.subspan(frame.count, frame.count)));
  charts.push_back(densityChart(frame, header, DisplayScale::normal, "density-normal",
                                "Density of the standard normal score"));
  charts.push_back(densityChart(frame, header, DisplayScale::expectedScore, "density-expected-score",
                                "Density of the expected total score"));
  charts.push_back(densityChart(frame, header, DisplayScale::arcLength, "density-arc-length",
                                "Density of the arc length"));
  return charts;
}

// `item` counts from 0 and must be below items.size(). An item without options gets only its score
// chart.
std::vector<ReportChart> itemCharts(const ProjectRecords& records, const ProjectItems& items, DisplayScale scale,
                                    std::size_t item, const ShownLabels& labels) {
  const Frame frame = frameOf(records, scale);
  const std::string stem = itemStem(item, items.size());
  std::vector<ReportChart> charts;
  if (!items[item].options.empty()) charts.push_back(optionChart(frame, items[item], item, stem, labels));
  charts.push_back(scoreChart(frame, items[item], item, stem, labels));
  return charts;
}

std::vector<ReportChart> projectCharts(const ProjectRecords& records, DisplayScale scale, const ShownLabels* labels) {
  const ProjectItems items(records.items, records.options);
  // Without `labels`, the names are those shownLabels gives when it has no full labels.
  const ShownLabels shown = labels ? *labels : shownLabels(items, nullptr);
  std::vector<ReportChart> charts = testCharts(records, scale);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The vector itemCharts returns lives until this inner loop ends, so its charts can be moved
    // out.
    for (ReportChart& chart : itemCharts(records, items, scale, i, shown)) charts.push_back(std::move(chart));
  }
  return charts;
}

}  // namespace marlowen
