/*
 * Pins the normal functions to what their approximations return rather than to exact theory, so a
 * more accurate formula would fail here too.
 */
#include "stats/normal_distribution.h"

#include <gtest/gtest.h>

#include <cmath>

namespace marlowen {
namespace {

TEST(NormalDistribution, CdfIsSymmetricAndHalfAtZero) {
  EXPECT_EQ(normalCdf(0.0f), 0.5f);
  for (float x : {0.1f, 0.5f, 1.0f, 1.96f, 3.0f}) {
    EXPECT_EQ(normalCdf(-x), static_cast<float>(1.0 - normalCdf(x))) << x;
    EXPECT_NEAR(normalCdf(x), 0.5 * std::erfc(-x / std::sqrt(2.0)), 2e-5) << x;
  }
}

TEST(NormalDistribution, QuantileFollowsTheApproximation) {
  // Exactly 0 would fail: the approximation lands just below it at one half.
  EXPECT_LT(normalQuantile(0.5f), 0.0f);
  EXPECT_GT(normalQuantile(0.5f), -1e-6f);
  // The exact deviate is about 1.64485, outside this tolerance.
  EXPECT_NEAR(normalQuantile(0.95f), 1.6452f, 1e-4);
  EXPECT_EQ(normalQuantile(0.05f), -normalQuantile(0.95f));
  EXPECT_NEAR(normalQuantile(1.0f / 6.0f), -0.967363f, 1e-6);
}

TEST(NormalDistribution, DensityUsesTheRoundedConstant) {
  EXPECT_EQ(normalDensity(0.0f), 0.3989f);
  EXPECT_EQ(normalDensity(-2.5f), normalDensity(2.5f));
  EXPECT_NEAR(normalDensity(1.0f), 0.3989 * std::exp(-0.5), 1e-7);
}

}  // namespace
}  // namespace marlowen
