#include "curves/arc_length.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "stats/normal_distribution.h"
#include "tests/support/curve_rows.h"
#include "tests/support/item_records.h"

namespace marlowen {
namespace {

// The items of a test with their options' curves in thousandths.
struct TestCurves {
  testing::ItemRecords records;
  std::vector<std::vector<int>> curves;  // one per option, item after item
  void addItem(const std::vector<std::vector<int>>& itemCurves) {
    records.add('S', 0, std::string(itemCurves.size(), 'a'), std::vector<float>(itemCurves.size(), 0.0f));
    curves.insert(curves.end(), itemCurves.begin(), itemCurves.end());
  }
};

using ArcLength = ArcLengthScale;

ArcLength arcLength(const TestCurves& test, const std::vector<float>& grid) {
  return computeArcLength(test.records.view(), testing::curveTableOf(test.curves), grid);
}

std::vector<float> evenGrid(int d, float low, float high) {
  std::vector<float> grid(d);
  for (int j = 0; j < d; ++j) grid[j] = low + (high - low) * j / (d - 1);
  return grid;
}

double trapezoidArea(const ArcLength& a) {
  double area = 0;
  for (std::size_t j = 0; j + 1 < a.points.size(); ++j) {
    area += (a.density[j] + a.density[j + 1]) / 2.0 * (a.points[j + 1] - a.points[j]);
  }
  return area;
}

TEST(ArcLength, IncrementsAddEveryItemsLengthOverAllButItsLastOption) {
  // Item 1 (three options): steps d0, d1 of its first two options give
  // sqrt(2 d0^2 + 2 d1^2 + d0 d1). Item 2 (one option) adds nothing.
  TestCurves test;
  test.addItem({{100, 200, 200, 500}, {300, 200, 500, 400}, {600, 600, 300, 100}});
  test.addItem({{1000, 1000, 1000, 1000}});
  const ArcLength a = arcLength(test, evenGrid(4, -1.5f, 1.5f));

  const double steps[3] = {std::sqrt(2 * 0.01 + 2 * 0.01 - 0.01), std::sqrt(2 * 0.09),
                           std::sqrt(2 * 0.09 + 2 * 0.01 - 0.03)};
  EXPECT_EQ(a.points[0], 0.0f);
  EXPECT_NEAR(a.points[1], steps[0], 1e-6);
  EXPECT_NEAR(a.points[2], steps[0] + steps[1], 1e-6);
  EXPECT_NEAR(a.points[3], steps[0] + steps[1] + steps[2], 1e-6);

  // The last option is implied by the others: changing it changes nothing.
  TestCurves changed = test;
  changed.curves[2] = {0, 900, 0, 50};
  changed.curves[3] = {5, 6, 7, 8};
  const ArcLength b = arcLength(changed, evenGrid(4, -1.5f, 1.5f));
  EXPECT_EQ(b.points, a.points);
  EXPECT_EQ(b.density, a.density);
}

TEST(ArcLength, DensityFollowsTheSlopeRulesAndHasTrapezoidAreaOneHalf) {
  // Arc-length steps that grow along the grid make every slope different.
  const int d = 9;
  const std::vector<float> grid = evenGrid(d, -2.0f, 2.0f);
  std::vector<int> rising(d), falling(d);
  int value = 0;
  for (int j = 0; j < d; ++j) {
    value += 3 * j * j;
    rising[j] = value;
    falling[j] = 1000 - value;
  }
  TestCurves test;
  test.addItem({rising, falling});
  const ArcLength a = arcLength(test, grid);

  auto slope = [&](int low, int high) {
    return (grid[high] - grid[low]) / (static_cast<double>(a.points[high]) - a.points[low]);
  };
  std::vector<double> want(d);
  for (int j = 0; j < d; ++j) {
    double g = slope(j - 2 < 0 ? 0 : j - 2, j + 2 > d - 1 ? d - 1 : j + 2);
    if (j == 1 || j == d - 2) g = slope(j - 1, j + 1);
    if (j == 0) g = slope(0, 2);
    if (j == d - 1) g = slope(d - 3, d - 1);
    want[j] = std::exp(-grid[j] * grid[j] / 2.0) * g;
  }
  for (int j = 0; j < d; ++j) {
    EXPECT_NEAR(a.density[j] / a.density[4], want[j] / want[4], 1e-5) << j;
  }
  EXPECT_NEAR(trapezoidArea(a), 0.5, 1e-6);
}

TEST(ArcLength, FlatCurvesGiveZerosNotInfinitiesOrNaNs) {
  // Nobody's choice changes with the trait: no arc length at all.
  TestCurves test;
  test.addItem({{1000, 1000, 1000, 1000, 1000}, {0, 0, 0, 0, 0}});
  test.addItem({{300, 300, 300, 300, 300}, {700, 700, 700, 700, 700}});
  const ArcLength a = arcLength(test, evenGrid(5, -2.0f, 2.0f));
  EXPECT_THAT(a.points, ::testing::Each(0.0f));
  EXPECT_THAT(a.density, ::testing::Each(0.0f));
  EXPECT_THAT(a.reference, ::testing::Each(0.0f));
}

TEST(ArcLength, StretchWithoutMovementHasDensityZeroAndLeavesTheRestAlone) {
  // The curves stand still from display point 2 to 7: the slopes at points
  // 4 and 5 have no arc length to divide by.
  const std::vector<float> grid = evenGrid(10, -2.25f, 2.25f);
  TestCurves test;
  test.addItem({{100, 200, 300, 300, 300, 300, 300, 300, 400, 550},
                {900, 800, 700, 700, 700, 700, 700, 700, 600, 450}});
  const ArcLength a = arcLength(test, grid);
  EXPECT_EQ(a.density[4], 0.0f);
  EXPECT_EQ(a.density[5], 0.0f);
  for (int j : {0, 1, 2, 3, 6, 7, 8, 9}) {
    EXPECT_TRUE(std::isfinite(a.density[j]) && a.density[j] > 0) << j;
  }
  EXPECT_NEAR(trapezoidArea(a), 0.5, 1e-6);
}

TEST(ArcLength, ReferenceValuesInterpolateAtTheFiveQuantiles) {
  TestCurves test;
  std::vector<int> rising(51), falling(51);
  for (int j = 0; j < 51; ++j) {
    rising[j] = 20 * j - j * j / 5;
    falling[j] = 1000 - rising[j];
  }
  test.addItem({rising, falling});
  const std::vector<float> grid = evenGrid(51, -2.5f, 2.5f);
  const ArcLength a = arcLength(test, grid);
  const float p[5] = {0.05f, 0.25f, 0.5f, 0.75f, 0.95f};
  for (int q = 0; q < 5; ++q) {
    EXPECT_EQ(a.reference[q], interpolateAtQuantile(p[q], grid, a.points)) << q;
  }
  EXPECT_LT(a.reference[0], a.reference[1]);
  EXPECT_LT(a.reference[3], a.reference[4]);
}

TEST(InterpolateAtQuantile, InterpolatesInsideAndExtendsTheEndIntervals) {
  const std::vector<float> grid{-1.0f, 0.0f, 1.0f};
  const std::vector<float> values{0.0f, 10.0f, 30.0f};
  const double z95 = normalQuantile(0.95f);
  const double z75 = normalQuantile(0.75f);
  EXPECT_NEAR(z95, 1.6452, 1e-4);
  struct Case {
    float p;
    double want;
  };
  for (const Case& c : {Case{0.75f, 10 + z75 * 20}, Case{0.25f, 10 - z75 * 10},
                        Case{0.95f, 10 + z95 * 20},   // beyond the last point
                        Case{0.05f, -(z95 - 1) * 10},  // below the first point
                        Case{0.5f, 10 + normalQuantile(0.5f) * 10}}) {
    EXPECT_NEAR(interpolateAtQuantile(c.p, grid, values), c.want, 1e-5) << c.p;
  }
  // 0.5 gives a deviate just below 0, so the first interval is used.
  EXPECT_LT(interpolateAtQuantile(0.5f, grid, values), 10.0f);
}

}  // namespace
}  // namespace marlowen
