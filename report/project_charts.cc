/*
 * Builds the charts of a report as data, ready for drawing, from the stored records. A Frame is
 * made first with what the plots share; framedChart turns it into a chart with titles, axis labels
 * and reference marks, and the specific builders then add axis limits, curves, bands and points.
 * projectCharts puts the charts of the whole test before those of the items, in item order. Stored
 * arrays are cut to the display count before use, so each curve has as many values as the axis has
 * points.
 */
#include "report/project_charts.h"

#include <algorithm>
#include <span>

#include "analysis/item_names.h"
#include "plots/chart_style.h"
#include "project/project_items.h"
#include "report/report_layout.h"

namespace marlowen {
namespace {

// Copies the values, so the chart does not depend on the records after it is built.
std::vector<double> widened(std::span<const float> values) { return {values.begin(), values.end()}; }

// Values stored in thousandths, as proportions.
std::vector<double> fromThousandths(std::span<const std::int32_t> values) {
  std::vector<double> out;
  out.reserve(values.size());
  // Dividing by 1000.0 rather than 1000 keeps the fraction: 375 becomes 0.375, where integer
  // division would give 0.
  for (const std::int32_t value : values) out.push_back(value / 1000.0);
  return out;
}

// What every plot of one report shares.
struct Frame {
  std::size_t count;       // display points
  std::string subtitle;    // the test's title
  ScaleArrays axis;        // the scale on the horizontal axis
  DisplayScale axisScale;
  std::vector<double> binAreas;  // the binned proportions' marker areas
};

// The axis is passed separately from the frame because a density is drawn over its own scale, not
// the report's. The vertical limits are left to the caller.
Chart framedChart(const Frame& frame, std::string title, std::string yLabel, const ScaleArrays& axis,
                  DisplayScale axisScale) {
  Chart chart;
  chart.title = std::move(title);
  chart.subtitle = frame.subtitle;
  chart.x.label = std::string(scaleTitle(axisScale));
  chart.y.label = std::move(yLabel);
  chart.xMarks = widened(axis.references);
  chart.xMarksName = std::string(referenceName(axisScale)) + "\n" + std::string(referencePercents);
  return chart;
}

// A plot of one curve over the report's axis, its vertical axis from 0 up.
ReportChart curveChart(const Frame& frame, std::string stem, std::string title, std::string yLabel,
                       std::span<const float> values) {
  // The label is copied here and moved only below, where it also names the series; moving it here
  // would leave that name empty.
  Chart chart = framedChart(frame, std::move(title), yLabel, frame.axis, frame.axisScale);
  chart.y.low = 0.0;
  chart.series.push_back(
      {std::move(yLabel), curveStyle(), widened(frame.axis.points), widened(values), {}, {}, {}});
  return {std::move(stem), std::nullopt, std::move(chart)};
}

// The density of one display scale over that scale itself, where the
// density has its meaning.
ReportChart densityChart(const Frame& frame, const QVScale& header, DisplayScale scale, std::string stem,
                         std::string title) {
  // Takes the points, the density and the reference marks from the same scale, so that they belong
  // together. Only the subtitle comes from the frame.
  const ScaleArrays arrays = scaleArrays(header, scale);
  Chart chart = framedChart(frame, std::move(title), "Density", arrays, scale);
  chart.y.low = 0.0;
  chart.series.push_back({"Density", curveStyle(), widened(arrays.points), widened(arrays.density), {}, {}, {}});
  return {std::move(stem), std::nullopt, std::move(chart)};
}

// Each bin's examinees as a share of the largest bin's, the area of its
// marker: a bin of few examinees shows as a small point, an empty one not at
// all, so that a proportion of 0 or 1 out of a handful does not look certain.
std::vector<double> binAreas(std::span<const std::uint32_t> binSizes) {
  // The charts of the whole test pass no bins. Returning here also keeps the largest element from
  // being looked up in an empty range.
  if (binSizes.empty()) return {};
  // At least 1, so that bins which are all empty give areas of 0 instead of a division by zero.
  // Sizes 10, 40 and 0 give 0.25, 1 and 0.
  const std::uint32_t largest = std::max(1u, *std::ranges::max_element(binSizes));
  std::vector<double> areas;
  areas.reserve(binSizes.size());
  for (const std::uint32_t size : binSizes) areas.push_back(static_cast<double>(size) / largest);
  return areas;
}

ReportChart optionChart(const Frame& frame, const ItemView& item, std::size_t index, const std::string& stem,
                        const ShownLabels& labels) {
  Chart chart = framedChart(frame, shownItemName(labels, index) + ": option characteristic curves",
                            "Probability of choosing the option", frame.axis, frame.axisScale);
  chart.y.low = 0.0;
  chart.y.high = 1.0;
  const std::vector<double> x = widened(frame.axis.points);
  for (std::size_t o = 0; o < item.options.size(); ++o) {
    const QVOptions& option = item.options[o];
    // The key is an option index and is compared only for multiple choice; a scale item has no
    // right answer to mark.
    const bool key = item.multipleChoice() && static_cast<int>(o) == item.key();
    // Curve and binned proportions share the same x values. Both are stored in thousandths, and
    // the marker areas go with the binned points in order.
    chart.series.push_back({shownOptionName(labels, index, o, option.code) + (key ? ", right answer" : ""),
                            optionStyle(static_cast<int>(o), key), x,
                            fromThousandths(std::span(option.curve).first(frame.count)), x,
                            fromThousandths(std::span(option.binnedCurve).first(frame.count)), frame.binAreas});
  }
  // This series and the next hold no data and exist for their legend entries, which explain what
  // lines and points mean. They come after the options, so the options keep the first places in
  // the legend.
  chart.series.push_back(
      {"Lines: smoothed curves", {palette::grey, 1.8, Dash::solid, Marker::none}, {}, {}, {}, {}, {}});
  const SeriesStyle pointStyle{palette::grey, 0.0, Dash::solid, Marker::circle};
  chart.series.push_back({"Points: binned proportions,\narea by examinees in the bin", pointStyle, {}, {}, {}, {}, {}});
  return {stem + "-options", index, std::move(chart)};
}

ReportChart scoreChart(const Frame& frame, const ItemView& item, std::size_t index, const std::string& stem,
                       const ShownLabels& labels) {
  Chart chart = framedChart(frame, shownItemName(labels, index) + ": expected item score",
                            "Expected item score", frame.axis, frame.axisScale);
  // The axis spans the scores the item can give: its options' weights, and
  // 0 for an answer that matches none. The band stays within them.
  double lowest = 0.0, highest = 0.0;
  for (const QVOptions& option : item.options) {
    lowest = std::min(lowest, static_cast<double>(option.weight));
    highest = std::max(highest, static_cast<double>(option.weight));
  }
  chart.y.low = lowest;
  chart.y.high = highest;
  const std::vector<double> x = widened(frame.axis.points);
  const std::vector<double> score = widened(std::span(item.record->expectedItemScore).first(frame.count));
  // The error is stored in thousandths while the score is not, hence the two different
  // conversions.
  const std::vector<double> error = fromThousandths(std::span(item.record->expectedScoreError).first(frame.count));
  // Both edges start as copies of the score, which gives them their length; the loop then
  // overwrites every value.
  Band band{"\u00B1 2 standard errors,\nwithin the possible scores", bandColour, x, score, score};
  for (std::size_t j = 0; j < frame.count; ++j) {
    // With a score of 3.8, an error of 0.2 and a highest score of 4, the band runs from 3.4 to 4,
    // cut down from 4.2.
    band.lower[j] = std::clamp(score[j] - 2 * error[j], lowest, highest);
    band.upper[j] = std::clamp(score[j] + 2 * error[j], lowest, highest);
  }
  chart.bands.push_back(std::move(band));
  chart.series.push_back({"Expected item score", curveStyle(), x, score, {}, {}, {}});
  return {stem + "-score", index, std::move(chart)};
}

// The bin sizes may be empty, in which case the frame has no marker areas.
Frame frameOf(const ProjectRecords& records, DisplayScale scale, std::span<const std::uint32_t> binSizes) {
  const QVScale& header = records.header;
  return {static_cast<std::size_t>(header.displayCount), displayText(header.titleLine1), scaleArrays(header, scale),
          scale, binAreas(binSizes)};
}

}  // namespace

std::vector<ReportChart> testCharts(const ProjectRecords& records, DisplayScale scale) {
  const QVScale& header = records.header;
  const Frame frame = frameOf(records, scale, {});
  // Holds two runs one after the other, each of the display count: with 51 points, values 0 to 50
  // are for the standard normal scale and 51 to 101 for the expected score. It must therefore have
  // room for twice the count.
  const auto information = std::span(header.testInformation);

  std::vector<ReportChart> charts;
  // The curves from here on use the scale asked for as their horizontal axis, whereas the three
  // densities below keep their own scales whatever was chosen.
  charts.push_back(curveChart(frame, "expected-total", "Expected total score", "Expected total score",
                              scaleArrays(header, DisplayScale::expectedScore).points));
  charts.push_back(curveChart(frame, "information-normal", "Test information on the standard-normal scale",
                              "Information", information.first(frame.count)));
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

std::vector<ReportChart> itemCharts(const ProjectRecords& records, const ProjectItems& items, DisplayScale scale,
                                    std::span<const std::uint32_t> binSizes, std::size_t item,
                                    const ShownLabels& labels) {
  const Frame frame = frameOf(records, scale, binSizes);
  const std::string stem = itemStem(item, items.size());
  std::vector<ReportChart> charts;
  // An item without options has no option curves to draw, so it gets the score chart alone. The
  // stem is shared by both charts, which differ in their endings.
  if (!items[item].options.empty()) charts.push_back(optionChart(frame, items[item], item, stem, labels));
  charts.push_back(scoreChart(frame, items[item], item, stem, labels));
  return charts;
}

std::vector<ReportChart> projectCharts(const ProjectRecords& records, DisplayScale scale,
                                       std::span<const std::uint32_t> binSizes, const ShownLabels* labels) {
  const ProjectItems items(records.items, records.options);
  // Labels are made once for all items and passed on, so that each chart names items and options
  // in the same way.
  const ShownLabels shown = labels ? *labels : shownLabels(items, nullptr);
  std::vector<ReportChart> charts = testCharts(records, scale);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The inner vector is a temporary that lives until its loop ends, so its charts can be moved
    // out instead of copied.
    for (ReportChart& chart : itemCharts(records, items, scale, binSizes, i, shown)) {
      charts.push_back(std::move(chart));
    }
  }
  return charts;
}

}  // namespace marlowen
