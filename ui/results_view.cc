/*
 * Turns the records of an analysed project into the rows, plot choices, charts and texts of the
 * results window, without using a widget. After `loadResults` has accepted a project, `plotsOf`
 * offers the plots and `findChart` picks the chart for one of them. `withHiddenSeries` then makes
 * the copy to draw, and reading that copy with `readOutAt` leaves out the hidden curves. Series
 * are known by index, which stays valid because hiding empties a series and does not remove it.
 */
#include "ui/results_view.h"

#include <cmath>
#include <cstdio>

#include "analysis/item_names.h"
#include "analysis/stored_analysis.h"
#include "project/problem_texts.h"
#include "project/project_items.h"
#include "report/report_layout.h"

namespace marlowen {
namespace {

// A switched-off series' legend entry.
constexpr std::uint32_t hiddenColour = 0xC8C8C8;

// `format` must take exactly one double. A result longer than 31 characters is cut to fit the
// buffer.
std::string decimal(double value, const char* format) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string loadResults(const std::string& path, ProjectRecords& records) {
  const ProjectRead read = readProject(path, ProjectAccess::readOnly, records);
  if (!read.ok()) return "Unable to show the results of " + path + ": " + projectProblemText(read);
  // `records` is already filled at this point, so a caller must go by the returned text, not by
  // whether `records` holds something.
  if (!records.header.resultsPresent) {
    return path + " holds no analysis results yet. Analyze it first; then its results can be shown.";
  }
  return {};
}

std::vector<ItemRow> itemRows(const ProjectRecords& records) {
  const ProjectItems items(records.items, records.options);
  // Read by item number below without a range check, so it needs an entry for each item.
  const std::vector<ItemLogistic> logistics = storedResultsOf(records).logistics;
  std::vector<ItemRow> rows;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemView& item = items[i];
    ItemRow row{itemName(item.record->label, i), item.multipleChoice() ? "multiple choice" : "scale",
                std::to_string(item.optionCount()), {}, {}, {}, {}};
    // The key counts from 0. With four options, 0 to 3 name an option, while -1 or 4 leaves the
    // column empty instead of reading outside the options.
    if (item.multipleChoice() && item.key() >= 0 && item.key() < item.optionCount()) {
      const QVOptions& key = item.options[static_cast<std::size_t>(item.key())];
      row.rightAnswer = optionName(key.label, key.code, static_cast<std::size_t>(item.key()));
    }
    if (logistics[i]) {
      row.a = decimal((*logistics[i])[0], "%.3f");
      row.b = decimal((*logistics[i])[1], "%.3f");
      row.c = decimal((*logistics[i])[2], "%.3f");
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Each return holds at least one plot, so a caller may take the first without a test. `item` must
// be a valid index into the records.
std::vector<ResultPlot> plotsOf(const ProjectRecords& records, std::optional<std::size_t> item) {
  if (!item) {
    return {ResultPlot::expectedTotal, ResultPlot::density, ResultPlot::informationNormal,
            ResultPlot::informationExpected};
  }
  if (records.items[*item].optionCount == 0) return {ResultPlot::itemScore};
  return {ResultPlot::options, ResultPlot::itemScore};
}

std::string_view plotName(ResultPlot plot) {
  switch (plot) {
    case ResultPlot::options:
      return "Option curves";
    case ResultPlot::itemScore:
      return "Expected item score";
    case ResultPlot::expectedTotal:
      return "Expected total score";
    case ResultPlot::density:
      return "Density";
    case ResultPlot::informationNormal:
      return "Information (standard normal)";
    case ResultPlot::informationExpected:
      return "Information (expected score)";
  }
  return {};
}

// Finds the chart by rebuilding the stem it was made under, so the stems here must match those in
// `charts` exactly; a mismatch gives null. The result points into `charts` and is valid only while
// that vector is unchanged.
const Chart* findChart(const std::vector<ReportChart>& charts, ResultPlot plot, std::optional<std::size_t> item,
                       std::size_t itemCount, DisplayScale scale) {
  std::string stem;
  switch (plot) {
    case ResultPlot::options:
    case ResultPlot::itemScore:
      if (!item) return nullptr;
      stem = itemStem(*item, itemCount) + (plot == ResultPlot::options ? "-options" : "-score");
      break;
    case ResultPlot::expectedTotal:
      stem = "expected-total";
      break;
    case ResultPlot::density:
      // The only stem that depends on the scale.
      stem = scale == DisplayScale::normal          ? "density-normal"
             : scale == DisplayScale::expectedScore ? "density-expected-score"
                                                    : "density-arc-length";
      break;
    case ResultPlot::informationNormal:
      stem = "information-normal";
      break;
    case ResultPlot::informationExpected:
      stem = "information-expected-score";
      break;
  }
  for (const ReportChart& chart : charts) {
    if (chart.stem == stem) return &chart.chart;
  }
  return nullptr;
}

bool switchable(const Chart& chart, std::size_t index) {
  // Lets `withHiddenSeries` skip an index the chart does not have.
  if (index >= chart.series.size()) return false;
  const Series& series = chart.series[index];
  return !series.y.empty() || !series.pointY.empty();
}

// `chart` is taken by value, so the caller's chart keeps its curves and can be shown in full
// again.
Chart withHiddenSeries(Chart chart, const std::vector<std::size_t>& hidden) {
  for (const std::size_t index : hidden) {
    if (!switchable(chart, index)) continue;
    Series& series = chart.series[index];
    series.style.colour = hiddenColour;
    series.x.clear();
    series.y.clear();
    series.pointX.clear();
    series.pointY.clear();
  }
  return chart;
}

std::optional<ReadOut> readOutAt(const Chart& chart, double x) {
  // The first series with a line supplies the horizontal positions. The other lines are read at
  // the same position in their lists, so all lines of a chart must share these points.
  const Series* first = nullptr;
  for (const Series& series : chart.series) {
    if (!series.y.empty()) {
      first = &series;
      break;
    }
  }
  if (!first) return std::nullopt;
  ReadOut readOut;
  double nearest = INFINITY;
  for (std::size_t k = 0; k < first->x.size(); ++k) {
    // The strict comparison gives a tie to the earlier point. With points -1, 0 and 1, a pointer
    // at 0.4 is 1.4, 0.4 and 0.6 away and picks point 1; at 0.5 it still picks point 1.
    if (std::isfinite(first->x[k]) && std::fabs(first->x[k] - x) < nearest) {
      nearest = std::fabs(first->x[k] - x);
      readOut.point = k;
      readOut.x = first->x[k];
    }
  }
  // Still infinite when no point has a finite position, or when `x` itself is not finite.
  if (!std::isfinite(nearest)) return std::nullopt;
  for (const Series& series : chart.series) {
    // Passes over notes and hidden series, whose `y` is empty, and a line too short to reach the
    // point.
    if (readOut.point < series.y.size()) readOut.values.emplace_back(series.name, series.y[readOut.point]);
  }
  return readOut;
}

std::string readOutText(const Chart& chart, const ReadOut& readOut) {
  std::string text = chart.x.label + " " + decimal(readOut.x, "%.4g") + ":";
  for (std::size_t k = 0; k < readOut.values.size(); ++k) {
    text += (k == 0 ? " " : ", ") + readOut.values[k].first + " " + decimal(readOut.values[k].second, "%.4g");
  }
  return text;
}

}  // namespace marlowen
