/*
 * Checks the chart descriptions projectCharts builds, as plain data and without drawing them. The
 * fixture makes records of three items on nine display points; each test asks for the charts over
 * one or more scales, picks some by stem and compares their series, bands and marks with the
 * record arrays they come from. Exact comparison serves where the chart must pass a value on or
 * scale it just as the test does; the edges of the error bands are allowed rounding differences.
 */
#include "report/project_charts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "plots/chart_style.h"
#include "analysis/stored_analysis.h"
#include "tests/support/result_records.h"

namespace marlowen {
namespace {

// The display points of the fixture's records, and so the length of the curves compared. Being odd
// it leaves one middle bin: n / 2 is 4, the centre of 0 to 8.
constexpr int n = 9;

// Copies the leading values into a vector of double, so that a record array can be compared with a
// chart's vector by ==. `array` must hold at least `count` values; the reference values are read
// with a count of 5.
std::vector<double> firstValues(const auto& array, std::size_t count = n) {
  return std::vector<double>(array.begin(), array.begin() + static_cast<std::ptrdiff_t>(count));
}

class ProjectCharts : public ::testing::Test {
 protected:
  // A multiple-choice item whose right answer is its second option, a scale
  // item, and a scale item without options.
  ProjectRecords records = testing::resultRecords(
      {testing::multipleChoiceItem(3, 1), testing::scaleItem(4), testing::scaleItem(0)}, n);

  std::vector<ReportChart> chartsOver(DisplayScale scale) const {
    return projectCharts(records, scale, storedResultsOf(records).binSizes);
  }

  // Returns a reference into `charts`, which must outlive it: a chart taken from a temporary
  // vector has to be copied or used within the same expression.
  static const ReportChart& named(const std::vector<ReportChart>& charts, const std::string& stem) {
    for (const ReportChart& chart : charts) {
      if (chart.stem == stem) return chart;
    }
    // GoogleTest reports the exception as a failure of the running test, so a missing chart cannot
    // pass unnoticed.
    throw std::logic_error("no chart " + stem);
  }
};

TEST_F(ProjectCharts, TheTestFirstThenEachItem) {
  std::vector<std::string> stems;
  std::vector<std::optional<std::size_t>> items;
  for (const ReportChart& chart : chartsOver(DisplayScale::normal)) {
    stems.push_back(chart.stem);
    items.push_back(chart.item);
  }
  // Stems count items from 1 and `item` counts from 0, so "item-003-score" goes with 2. The third
  // item has no options and therefore no "-options" chart.
  EXPECT_EQ(stems, (std::vector<std::string>{"expected-total", "information-normal", "information-expected-score",
                                             "density-normal", "density-expected-score", "density-arc-length",
                                             "item-001-options", "item-001-score", "item-002-options",
                                             "item-002-score", "item-003-score"}));
  EXPECT_EQ(items, (std::vector<std::optional<std::size_t>>{std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                            std::nullopt, std::nullopt, 0, 0, 1, 1, 2}));
}

// The chosen scale carries every curve and its reference values are marked;
// a density keeps its own scale.
TEST_F(ProjectCharts, ChosenScaleOnTheHorizontalAxis) {
  const QVScale& header = records.header;
  const struct {
    DisplayScale scale;
    const QVScale::Curve& points;
    const QVScale::Reference& references;
    const char* label;
  } cases[] = {
      {DisplayScale::normal, header.normalPoints, header.normalReference, "Standard normal score"},
      {DisplayScale::expectedScore, header.expectedScorePoints, header.expectedScoreReference, "Expected total score"},
      {DisplayScale::arcLength, header.arcLengthPoints, header.arcLengthReference, "Arc length"},
  };
  for (const auto& c : cases) {
    const auto charts = chartsOver(c.scale);
    for (const char* stem : {"expected-total", "information-expected-score", "item-001-options", "item-002-score"}) {
      const Chart& chart = named(charts, stem).chart;
      EXPECT_EQ(chart.x.label, c.label) << stem;
      EXPECT_EQ(chart.series.front().x, firstValues(c.points)) << stem;
      EXPECT_EQ(chart.xMarks, firstValues(c.references, 5)) << stem;
    }
    // Checked again for each chosen scale, with the same expectations each time: the choice must
    // not reach a density's axis or marks.
    const Chart& density = named(charts, "density-arc-length").chart;
    EXPECT_EQ(density.x.label, "Arc length");
    EXPECT_EQ(density.series.front().x, firstValues(header.arcLengthPoints));
    EXPECT_EQ(density.series.front().y, firstValues(header.arcLengthDensity));
    EXPECT_EQ(density.xMarks, firstValues(header.arcLengthReference, 5));
  }
  const auto charts = chartsOver(DisplayScale::normal);
  EXPECT_EQ(named(charts, "information-normal").chart.series.front().y, firstValues(header.testInformation));
  // The test information holds two runs of n values, one after the other: 0 to 8 for the normal
  // scale, then 9 to 17 for the expected-score scale.
  EXPECT_EQ(named(charts, "information-expected-score").chart.series.front().y,
            std::vector<double>(header.testInformation.begin() + n, header.testInformation.begin() + 2 * n));
  // Looked at over the normal scale, because over the expected-score scale this curve has the same
  // values on both axes and a mix-up would not show.
  EXPECT_EQ(named(charts, "expected-total").chart.series.front().y, firstValues(header.expectedScorePoints));
}

TEST_F(ProjectCharts, OptionCurvesAsProportions) {
  // A copy, since the vector the chart comes from is gone at the end of this statement.
  const Chart chart = named(chartsOver(DisplayScale::normal), "item-001-options").chart;
  ASSERT_EQ(chart.series.size(), 3u + 2u);  // the options, then two legend notes
  for (std::size_t o = 0; o < 3; ++o) {
    const QVOptions& option = records.options[o];
    const Series& series = chart.series[o];
    std::vector<double> smoothed, binned;
    for (int j = 0; j < n; ++j) {
      // The records keep these proportions in thousandths: 250 stands for 0.25. The comparison
      // below is exact, so the chart has to divide in double as well.
      smoothed.push_back(option.curve[j] / 1000.0);
      binned.push_back(option.binnedCurve[j] / 1000.0);
    }
    EXPECT_EQ(series.y, smoothed);
    EXPECT_EQ(series.pointY, binned);
    EXPECT_EQ(series.pointX, series.x);
    // For the second option this expects "o1 (1), right answer".
    EXPECT_EQ(series.name, "o" + std::to_string(o) + " (" + std::to_string(o) + ")" + (o == 1 ? ", right answer" : ""));
    EXPECT_EQ(series.pointArea.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(series.style.colour, optionStyle(static_cast<int>(o), o == 1).colour);
  }
  EXPECT_TRUE(chart.series[3].x.empty() && chart.series[4].pointX.empty());
  EXPECT_EQ(chart.y.low, 0.0);
  EXPECT_EQ(chart.y.high, 1.0);
}

// The band stays within the scores the item can give: 0 to 1 for the
// multiple-choice item, whose score nears 1 at the top, 0 to 3 for the scale
// item.
TEST_F(ProjectCharts, ExpectedItemScoreWithTwoStandardErrors) {
  const auto charts = chartsOver(DisplayScale::normal);
  for (const auto& [stem, itemIndex, highest] : {std::tuple{"item-001-score", 0, 1.0}, {"item-002-score", 1, 3.0}}) {
    const Chart& chart = named(charts, stem).chart;
    const QVItems& item = records.items[static_cast<std::size_t>(itemIndex)];
    ASSERT_EQ(chart.bands.size(), 1u);
    const Band& band = chart.bands.front();
    int clamped = 0;
    for (int j = 0; j < n; ++j) {
      const double score = item.expectedItemScore[j];
      // The error is in thousandths while the score is not: an error of 40 gives 2 * 40 / 1000.0 =
      // 0.08 either side.
      const double twoErrors = 2 * item.expectedScoreError[j] / 1000.0;
      EXPECT_EQ(chart.series.front().y[j], score);
      EXPECT_DOUBLE_EQ(band.lower[j], std::clamp(score - twoErrors, 0.0, highest));
      EXPECT_DOUBLE_EQ(band.upper[j], std::clamp(score + twoErrors, 0.0, highest));
      // Counts the points where the clamp changes an edge: a score of 0.95 with 0.08 either side
      // reaches 1.03 and is cut to 1. The first item must have at least one, or the test would
      // pass without trying the clamp.
      clamped += score + twoErrors > highest || score - twoErrors < 0.0 ? 1 : 0;
    }
    if (itemIndex == 0) {
      EXPECT_GT(clamped, 0);
    }
    EXPECT_EQ(chart.y.low, 0.0);
    EXPECT_EQ(chart.y.high, highest);
  }
}

// Marker areas follow the examinees of each bin, the same for every option;
// the dotted lines say what they mark.
TEST_F(ProjectCharts, BinnedProportionsBySizeAndNamedReferences) {
  const auto charts = chartsOver(DisplayScale::expectedScore);
  const Chart& chart = named(charts, "item-001-options").chart;
  const std::vector<double>& areas = chart.series.front().pointArea;
  ASSERT_EQ(areas.size(), static_cast<std::size_t>(n));
  // Areas are relative, the largest being exactly 1.
  EXPECT_EQ(*std::ranges::max_element(areas), 1.0);
  // 500 examinees on 9 bins from -2.5 to 2.5: the outer bins hold the fewest.
  EXPECT_LT(areas.front(), areas[n / 2]);
  // The bins lie evenly about 0, so the two outer ones hold equally many examinees.
  EXPECT_EQ(areas.front(), areas.back());
  EXPECT_EQ(chart.series[1].pointArea, areas);
  EXPECT_EQ(chart.xMarksName, "Observed test score quantiles\n5, 25, 50, 75, 95%");
  EXPECT_EQ(named(chartsOver(DisplayScale::normal), "density-arc-length").chart.xMarksName,
            "Arc length at the normal quantiles\n5, 25, 50, 75, 95%");
}

}  // namespace
}  // namespace marlowen
