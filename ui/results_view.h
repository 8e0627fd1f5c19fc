#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plots/chart.h"
#include "report/project_charts.h"
#include "project/project_file.h"
#include "report/display_scale.h"

// What the results window shows of an analysed project, as plain data: the
// window draws it with the report's painter, and tests read it without
// pixels.
namespace marlowen {

// Reads the project file at `path` into `records` for the results window.
// Returns an empty text when it holds results to show, otherwise the message
// that says why not: it cannot be read, or it has not been analysed.
std::string loadResults(const std::string& path, ProjectRecords& records);

// One row of the window's item list, every column as shown.
struct ItemRow {
  std::string name;         // "Item 3: deriv"
  std::string type;         // "multiple choice" or "scale"
  std::string options;      // how many
  std::string rightAnswer;  // the right answer's option name; empty for a scale item
  std::string a, b, c;      // three-parameter logistic; empty for a scale item
};
// The rows of every item of the analysed `records`, in item order.
std::vector<ItemRow> itemRows(const ProjectRecords& records);

// The plots the window offers: of one item, or of the whole test.
enum class ResultPlot { options, itemScore, expectedTotal, density, informationNormal, informationExpected };

// The plots of item `item` (from 0; its option curves unless it has no
// options, then its expected score), or of the whole test when `item` is
// none, in the order the window offers them.
std::vector<ResultPlot> plotsOf(const ProjectRecords& records, std::optional<std::size_t> item);

// The plot's name on its tab.
std::string_view plotName(ResultPlot plot);

// The report chart among `charts` (as projectCharts made them for `scale`)
// that shows `plot` of `item`, or of the whole test when `item` is none; the
// density is that of `scale` itself. Null when there is none.
const Chart* findChart(const std::vector<ReportChart>& charts, ResultPlot plot, std::optional<std::size_t> item,
                       std::size_t itemCount, DisplayScale scale);

// Whether the user can switch series `index` of `chart` on and off from the
// legend: it has a line or markers (the legend's notes have neither).
bool switchable(const Chart& chart, std::size_t index);

// `chart` as shown with the series whose indices `hidden` holds switched
// off: each keeps its legend entry, in light grey, without its line and
// markers.
Chart withHiddenSeries(Chart chart, const std::vector<std::size_t>& hidden);

// What the read-out under the mouse pointer says: the display point nearest
// to `x` on the horizontal axis, its value there, and every shown line's
// value at it (name and value), in the chart's order. Nothing when no series
// has a line.
struct ReadOut {
  std::size_t point = 0;
  double x = 0;
  std::vector<std::pair<std::string, double>> values;
};
std::optional<ReadOut> readOutAt(const Chart& chart, double x);

// The read-out as one line: "Standard normal score 0.3: solved 0.712,
// failed 0.288", each number with four significant digits.
std::string readOutText(const Chart& chart, const ReadOut& readOut);

}  // namespace marlowen
