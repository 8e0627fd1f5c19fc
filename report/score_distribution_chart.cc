/*
 * Turns test scores into a histogram drawn as a single line. barsOf counts the scores, by distinct
 * value or by interval, and gives the bar centres, counts and common width; scoreDistributionChart
 * then traces the bars from left to right into one series.
 */
#include "report/score_distribution_chart.h"

#include <algorithm>
#include <map>

#include "plots/chart_style.h"

namespace marlowen {
namespace {

constexpr std::size_t mostDistinctScores = 101;
constexpr int intervalCount = 50;

// Bars as (centre, count), in increasing order, and their common width.
struct Bars {
  std::vector<std::pair<double, double>> bars;
  double width = 1.0;
};

// Counting stops at the 102nd distinct value, and that partial count is thrown away for the
// intervals. Empty input gives no bars and width 1.
Bars barsOf(std::span<const float> scores) {
  std::map<double, double> distinct;
  for (const float score : scores) {
    distinct[score] += 1.0;
    if (distinct.size() > mostDistinctScores) break;
  }
  Bars out;
  if (distinct.size() <= mostDistinctScores) {
    out.bars.assign(distinct.begin(), distinct.end());
    double gap = 1.0;
    for (std::size_t k = 1; k < out.bars.size(); ++k) {
      // The width is the smallest gap between neighbours, so bars never overlap: scores 1, 2 and
      // 2.5 give 0.5. A single score keeps 1.
      gap = k == 1 ? out.bars[1].first - out.bars[0].first : std::min(gap, out.bars[k].first - out.bars[k - 1].first);
    }
    out.width = gap;
    return out;
  }
  // At least 102 distinct values get here, so the range is not empty and the width is above 0.
  const auto [lowest, highest] = std::minmax_element(scores.begin(), scores.end());
  const double low = *lowest;
  out.width = (static_cast<double>(*highest) - low) / intervalCount;
  out.bars.resize(intervalCount);
  for (int k = 0; k < intervalCount; ++k) out.bars[k] = {low + (k + 0.5) * out.width, 0.0};
  for (const float score : scores) {
    // The highest score falls on the end of the last interval: with scores from 0 to 100 the width
    // is 2 and 100 / 2 gives 50, which is brought back to 49.
    const int k = std::min(intervalCount - 1, static_cast<int>((score - low) / out.width));
    out.bars[static_cast<std::size_t>(k)].second += 1.0;
  }
  return out;
}

}  // namespace

Chart scoreDistributionChart(std::span<const float> scores, const std::string& subtitle,
                             const std::string& criterion) {
  Chart chart;
  chart.title = "Observed test scores";
  chart.subtitle = subtitle;
  chart.x.label = criterion;
  chart.y.label = "Examinees";
  chart.y.low = 0.0;
  const Bars bars = barsOf(scores);
  Series outline{"Examinees per score", curveStyle(), {}, {}, {}, {}};
  const double half = bars.width / 2;
  for (const auto& [centre, count] : bars.bars) {
    // Left foot, left top, right top, right foot: a count of 3 at score 10 with width 1 runs (9.5,
    // 0), (9.5, 3), (10.5, 3), (10.5, 0).
    for (const auto& [x, y] : {std::pair{centre - half, 0.0}, {centre - half, count}, {centre + half, count},
                               {centre + half, 0.0}}) {
      outline.x.push_back(x);
      outline.y.push_back(y);
    }
  }
  chart.series.push_back(std::move(outline));
  return chart;
}

}  // namespace marlowen
