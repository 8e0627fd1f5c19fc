#include "stats/expected_total.h"

#include <gtest/gtest.h>

#include <vector>

namespace marlowen {
namespace {

struct Functions {
  std::vector<int> total, variance;
  std::vector<float> slope, density;
  explicit Functions(int d) : total(d), variance(d), slope(d), density(d) {}
  ExpectedTotal out() { return {total, variance, slope, density}; }
};

// One multiple-choice item: the right option (weight 1) follows `right`, the
// other option (weight 0) takes the rest.
bool oneItem(const std::vector<int>& right, const std::vector<float>& theta, Functions& f,
             std::vector<QVItems>& items) {
  items.assign(1, QVItems{});
  items[0].optionCount = 2;
  std::vector<QVOptions> options(2);
  for (std::size_t k = 0; k < right.size(); ++k) {
    options[0].curve[k] = right[k];
    options[1].curve[k] = 1000 - right[k];
  }
  const std::vector<float> weights{1, 0};
  return computeExpectedTotal(f.out(), theta, weights, items, options);
}

TEST(ExpectedTotal, ItemScoresTotalsAndVariancesInSinglePrecision) {
  Functions f(4);
  std::vector<QVItems> items;
  EXPECT_TRUE(oneItem({200, 400, 600, 800}, {-1.5f, -0.5f, 0.5f, 1.5f}, f, items));
  EXPECT_EQ(items[0].expectedItemScore[0], 0.2f);
  EXPECT_EQ(items[0].expectedItemScore[3], 0.8f);
  EXPECT_EQ(f.total, (std::vector<int>{200, 400, 600, 800}));
  EXPECT_EQ(f.variance, (std::vector<int>{160, 240, 239, 159}));
  for (float slope : f.slope) EXPECT_FLOAT_EQ(slope, 200.0f);
}

TEST(ExpectedTotal, DensityHasUnitAreaOnTheScoreAxis) {
  const int d = 11;
  std::vector<float> theta(d);
  std::vector<int> right(d);
  for (int k = 0; k < d; ++k) {
    theta[k] = -2.0f + 0.4f * k;
    right[k] = 100 + 80 * k + 3 * k * k;
  }
  Functions f(d);
  std::vector<QVItems> items;
  ASSERT_TRUE(oneItem(right, theta, f, items));
  double area = 0;
  for (int k = 0; k + 1 < d; ++k) area += (f.total[k + 1] - f.total[k]) * (f.density[k] + f.density[k + 1]) / 2000.0;
  EXPECT_NEAR(area, 1.0, 1e-6);

  std::vector<float> values(d);
  const ExpectedScoreMoments moments = computeExpectedScoreMoments(f.total, f.density, values);
  EXPECT_EQ(values[0], 0.1f);
  EXPECT_GT(moments.mean, values[0]);
  EXPECT_LT(moments.mean, values[d - 1]);
  EXPECT_GT(moments.standardDeviation, 0.0f);
}

TEST(ExpectedTotal, CheckComparesEachValueWithTheOneTwoStepsBelow) {
  const std::vector<float> theta{-2, -1, 0, 1, 2};
  std::vector<QVItems> items;
  Functions flat(5);
  EXPECT_FALSE(oneItem({100, 300, 300, 300, 600}, theta, flat, items));
  Functions dip(5);
  EXPECT_TRUE(oneItem({100, 300, 299, 500, 600}, theta, dip, items));
}

TEST(ExpectedTotal, ThreeDisplayValuesShareOneSlope) {
  Functions f(3);
  std::vector<QVItems> items;
  EXPECT_TRUE(oneItem({250, 500, 750}, {-1, 0, 1}, f, items));
  EXPECT_EQ(f.slope, (std::vector<float>{250, 250, 250}));
}

}  // namespace
}  // namespace marlowen
