// The results window's model on small hand-made charts: switching series
// off, and the read-out at the display point nearest the pointer.
#include "ui/results_view.h"

#include <gtest/gtest.h>

namespace marlowen {
namespace {

// Two options over three display points, then a legend note.
Chart twoOptions() {
  Chart chart;
  chart.x.label = "Standard normal score";
  const std::vector<double> x = {-1.0, 0.0, 1.0};
  chart.series.push_back({"A (1), right answer", {}, x, {0.1, 0.5, 0.9}, x, {0.12, 0.48, 0.91}});
  chart.series.push_back({"B (0)", {0x56B4E9, 1.5, Dash::dashed, Marker::square}, x, {0.9, 0.5, 0.1}, x, {}});
  chart.series.push_back({"Lines: smoothed curves", {}, {}, {}, {}, {}});
  return chart;
}

TEST(ResultsView, HiddenSeriesKeepTheirLegendEntryOnly) {
  const Chart chart = twoOptions();
  EXPECT_TRUE(switchable(chart, 0));
  EXPECT_FALSE(switchable(chart, 2));  // a legend note
  EXPECT_FALSE(switchable(chart, 3));

  const Chart shown = withHiddenSeries(chart, {1, 2});
  ASSERT_EQ(shown.series.size(), 3u);
  EXPECT_EQ(shown.series[1].name, "B (0)");
  EXPECT_TRUE(shown.series[1].x.empty());
  EXPECT_TRUE(shown.series[1].y.empty());
  EXPECT_NE(shown.series[1].style.colour, chart.series[1].style.colour);
  EXPECT_EQ(shown.series[0].y, chart.series[0].y);
  EXPECT_EQ(shown.series[2].style.colour, chart.series[2].style.colour);  // a note stays as it is
}

TEST(ResultsView, ReadOutAtTheNearestDisplayPoint) {
  const struct {
    double pointer;
    std::size_t point;
    const char* text;
  } cases[] = {
      {-3.0, 0, "Standard normal score -1: A (1), right answer 0.1, B (0) 0.9"},
      {0.4, 1, "Standard normal score 0: A (1), right answer 0.5, B (0) 0.5"},
      {0.6, 2, "Standard normal score 1: A (1), right answer 0.9, B (0) 0.1"},
  };
  const Chart chart = twoOptions();
  for (const auto& c : cases) {
    const std::optional<ReadOut> readOut = readOutAt(chart, c.pointer);
    ASSERT_TRUE(readOut) << c.pointer;
    EXPECT_EQ(readOut->point, c.point) << c.pointer;
    EXPECT_EQ(readOutText(chart, *readOut), c.text);
  }
  // A switched-off series is not read out; a chart without lines has nothing to read.
  const Chart oneShown = withHiddenSeries(chart, {1});
  EXPECT_EQ(readOutText(oneShown, *readOutAt(oneShown, 0.0)), "Standard normal score 0: A (1), right answer 0.5");
  EXPECT_FALSE(readOutAt(withHiddenSeries(chart, {0, 1}), 0.0));
}

}  // namespace
}  // namespace marlowen
