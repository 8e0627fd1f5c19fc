/*
 * Runs one item with two options through the whole computation and checks totals, variances,
 * slopes, density and the rising check. Since only the first option has weight, the total follows
 * its curve directly, which keeps the expected numbers easy to work out by hand.
 */
#include "stats/expected_total.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/item_records.h"

namespace marlowen {
namespace {

// One multiple-choice item: the right option (weight 1) follows `right`, the
// other option (weight 0) takes the rest.
ExpectedTotal oneItem(const std::vector<int>& right, const std::vector<float>& theta) {
  testing::ItemRecords records;
  records.addMultipleChoice("10", 0);
  CurveTable<int> curves(2, static_cast<int>(theta.size()));
  for (std::size_t k = 0; k < right.size(); ++k) {
    curves.row(0)[k] = right[k];
    // The two curves add up to 1000 at each display value, as the shares of all answers should.
    curves.row(1)[k] = 1000 - right[k];
  }
  return computeExpectedTotal(records.view(), curves, theta);
}

TEST(ExpectedTotal, ItemScoresTotalsAndVariancesInSinglePrecision) {
  const ExpectedTotal f = oneItem({200, 400, 600, 800}, {-1.5f, -0.5f, 0.5f, 1.5f});
  EXPECT_TRUE(f.monotone);
  EXPECT_EQ(f.itemScores.row(0)[0], 0.2f);
  EXPECT_EQ(f.itemScores.row(0)[3], 0.8f);
  EXPECT_EQ(f.total, (std::vector<int>{200, 400, 600, 800}));
  // For 0.6 the variance is 0.6 - 0.36 = 0.24, but the float nearest 0.6 lies slightly above it,
  // so the result falls just short of 240 and truncates to 239. The same happens at 0.8, giving
  // 159.
  EXPECT_EQ(f.variance, (std::vector<std::int64_t>{160, 240, 239, 159}));
  for (float slope : f.slope) EXPECT_FLOAT_EQ(slope, 200.0f);
}

TEST(ExpectedTotal, DensityHasUnitAreaOnTheScoreAxis) {
  const int d = 11;
  std::vector<float> theta(d);
  std::vector<int> right(d);
  for (int k = 0; k < d; ++k) {
    theta[k] = -2.0f + 0.4f * k;
    // The steps grow, 83 and then 89 at the start, so the score axis is unevenly spaced and the
    // area must use the real widths.
    right[k] = 100 + 80 * k + 3 * k * k;
  }
  const ExpectedTotal f = oneItem(right, theta);
  ASSERT_TRUE(f.monotone);
  double area = 0;
  // Repeats the trapezoid sum by which the density was scaled, so only float rounding keeps it
  // from being exactly 1.
  for (int k = 0; k + 1 < d; ++k) area += (f.total[k + 1] - f.total[k]) * (f.density[k] + f.density[k + 1]) / 2000.0;
  EXPECT_NEAR(area, 1.0, 1e-6);

  const ExpectedScoreMoments moments = computeExpectedScoreMoments(f.total, f.density);
  const std::vector<float>& values = moments.scoreValues;
  ASSERT_EQ(values.size(), static_cast<std::size_t>(d));
  EXPECT_EQ(values[0], 0.1f);
  EXPECT_GT(moments.mean, values[0]);
  EXPECT_LT(moments.mean, values[d - 1]);
  EXPECT_GT(moments.standardDeviation, 0.0f);
}

TEST(ExpectedTotal, CheckComparesEachValueWithTheOneTwoStepsBelow) {
  const std::vector<float> theta{-2, -1, 0, 1, 2};
  // The second and fourth values are both 300, two steps apart, so the check fails.
  EXPECT_FALSE(oneItem({100, 300, 300, 300, 600}, theta).monotone);
  // The dip from 300 to 299 is between neighbours; two steps apart the pairs are 100 and 299, 300
  // and 500, 299 and 600, which all rise.
  EXPECT_TRUE(oneItem({100, 300, 299, 500, 600}, theta).monotone);
}

TEST(ExpectedTotal, ThreeDisplayValuesShareOneSlope) {
  const ExpectedTotal f = oneItem({250, 500, 750}, {-1, 0, 1});
  EXPECT_TRUE(f.monotone);
  EXPECT_EQ(f.slope, (std::vector<float>{250, 250, 250}));
}

}  // namespace
}  // namespace marlowen
