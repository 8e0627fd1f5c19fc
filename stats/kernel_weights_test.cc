/*
 * Exercises the smoothing matrix on evenly spaced grids, from a single display value to one
 * reaching far into the tails. Rows are checked by their sums, window bounds and zeros outside the
 * window, and expected counts by their total and symmetry.
 */
#include "stats/kernel_weights.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace marlowen {
namespace {

// Evenly spaced values with both ends included; count must be at least 2, because count - 1 is the
// divisor.
std::vector<float> grid(float low, float high, int count) {
  std::vector<float> theta(count);
  for (int i = 0; i < count; ++i) theta[i] = static_cast<float>(low + i * (high - low) / (count - 1.0));
  return theta;
}

int rowSum(const KernelWeights& kernel, int q) {
  int sum = 0;
  for (int k = kernel.first[q]; k <= kernel.last[q]; ++k) sum += kernel.at(q, k);
  return sum;
}

TEST(KernelWeights, SingleDisplayValue) {
  KernelWeights kernel;
  EXPECT_TRUE(buildKernelWeights(0.5f, std::vector<float>{0.0f}, 250, kernel));
  EXPECT_EQ(kernel.expectedCounts, std::vector<float>{250.0f});
  EXPECT_EQ(kernel.weights, std::vector<int>{32000});
  EXPECT_EQ(kernel.first[0], 0);
  EXPECT_EQ(kernel.last[0], 0);
}

TEST(KernelWeights, RowsSumToTheScaleAndCountsToTheExaminees) {
  const std::vector<float> theta = grid(-2.5f, 2.5f, 51);
  KernelWeights kernel;
  ASSERT_TRUE(buildKernelWeights(0.5f, theta, 1000, kernel));
  EXPECT_NEAR(std::accumulate(kernel.expectedCounts.begin(), kernel.expectedCounts.end(), 0.0), 1000.0, 1e-2);
  for (int k = 0; k < 51; ++k) {
    EXPECT_NEAR(kernel.expectedCounts[k], kernel.expectedCounts[50 - k], 1e-3) << k;
  }
  for (int q = 0; q < 51; ++q) {
    const int width = kernel.last[q] - kernel.first[q] + 1;
    EXPECT_LE(rowSum(kernel, q), 32000) << q;
    // Truncation takes less than 1 from each weight, so a row falls short of 32000 by no more than
    // its width.
    EXPECT_GE(rowSum(kernel, q), 32000 - width) << q;
    for (int k = 0; k < 51; ++k) {
      if (k < kernel.first[q] || k > kernel.last[q]) {
        EXPECT_EQ(kernel.at(q, k), 0);
      }
    }
  }
  // Step 0.1 and bandwidth 0.5: 5 bandwidths reach 25 display values out,
  // the 25th lying just at the cut-off; rows at the ends are cut by the grid.
  EXPECT_EQ(kernel.first[0], 0);
  EXPECT_EQ(kernel.last[50], 50);
  EXPECT_GE(kernel.last[25] - 25, 24);
  EXPECT_LE(kernel.last[25] - 25, 25);
  EXPECT_EQ(kernel.last[25] - 25, 25 - kernel.first[25]);
}

TEST(KernelWeights, NarrowBandwidthLeavesTheCentreAlone) {
  KernelWeights kernel;
  // Neighbours lie 0.1 / 0.01 = 10 bandwidths away, past the cut-off of 5, so each row keeps only
  // its own column.
  ASSERT_TRUE(buildKernelWeights(0.01f, grid(-2.5f, 2.5f, 51), 500, kernel));
  for (int q = 0; q < 51; ++q) {
    EXPECT_EQ(kernel.first[q], q);
    EXPECT_EQ(kernel.last[q], q);
    EXPECT_EQ(kernel.at(q, q), 32000);
  }
}

TEST(KernelWeights, RowsWithoutExpectedExamineesAreReported) {
  KernelWeights kernel;
  // The step of 1 is 5 bandwidths, so no neighbour enters a window. The cell at -12 ends at -11.5,
  // where normalCdf rounds to exactly 0, which leaves row 0 without examinees.
  EXPECT_FALSE(buildKernelWeights(0.2f, grid(-12.0f, 12.0f, 25), 500, kernel));
  EXPECT_EQ(rowSum(kernel, 0), 0);
  EXPECT_NEAR(rowSum(kernel, 12), 32000, 10);
}

}  // namespace
}  // namespace marlowen
