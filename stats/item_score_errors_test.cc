/*
 * Checks computeItemScoreErrors on a single three-option item by comparing its errors under
 * changed inputs, mostly without fixed expected numbers. The fixture builds a kernel and linear
 * option curves once. Each test then alters the item type, weights, curves or expected counts, and
 * the next errors() call picks the change up because it rebuilds the item record.
 */
#include "stats/item_score_errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/item_records.h"

namespace marlowen {
namespace {

// One item of three options over 21 display values.
struct Fixture {
  KernelWeights kernel;
  CurveTable<int> curves{3, 21};
  char itemType = 'M';
  std::vector<float> weights{1, 0, 0};

  explicit Fixture(float bandwidth = 0.5f) {
    std::vector<float> theta(21);
    for (int k = 0; k < 21; ++k) theta[k] = -2.0f + 0.2f * k;
    EXPECT_TRUE(buildKernelWeights(bandwidth, theta, 400, kernel));
    // The three curves add up to 1000 at every display value: 100, 450, 450 at k = 0 and 900, 50,
    // 50 at k = 20.
    for (int k = 0; k < 21; ++k) {
      curve(0)[k] = 100 + 40 * k;
      curve(1)[k] = (900 - 40 * k) / 2;
      curve(2)[k] = 1000 - curve(0)[k] - curve(1)[k];
    }
  }
  std::span<int> curve(int option) { return curves.row(option); }
  std::vector<int> errors() {
    testing::ItemRecords records;
    records.add(itemType, 0, "abc", weights);
    const CurveTable<int> errors = computeItemScoreErrors(records.view(), kernel, curves);
    return {errors.row(0).begin(), errors.row(0).end()};
  }
};

TEST(ItemScoreErrors, RightOrWrongItemIgnoresTheWeights) {
  Fixture f;
  const std::vector<int> first = f.errors();
  f.weights = {3, -1, 7};
  EXPECT_EQ(f.errors(), first);
  for (int e : first) EXPECT_GT(e, 0);
}

TEST(ItemScoreErrors, CertainAnswersHaveNoError) {
  Fixture f(0.1f);  // windows reach two display values to each side
  // The window of 2 covers values 0 to 4, all at proportion 0, so p(1 - p) vanishes; that of 4
  // reaches 5 and 6, where p is 0.5.
  for (int k = 0; k < 21; ++k) f.curve(0)[k] = k < 5 ? 0 : k > 15 ? 1000 : 500;
  const std::vector<int> errors = f.errors();
  EXPECT_EQ(errors[2], 0);
  EXPECT_GT(errors[4], 0);
  EXPECT_GT(errors[16], 0);
  EXPECT_EQ(errors[18], 0);
}

TEST(ItemScoreErrors, ScaleItemsUseTheWeightsAndZeroWeightsGiveZero) {
  Fixture f;
  f.itemType = 'S';
  f.weights = {0, 0, 0};
  EXPECT_EQ(f.errors(), std::vector<int>(21, 0));
  // With weights 1, 0, 0 a scale item is scored like the right-or-wrong item.
  f.weights = {1, 0, 0};
  const std::vector<int> scale = f.errors();
  f.itemType = 'M';
  const std::vector<int> rightWrong = f.errors();
  // The two branches round through float differently before truncating to whole thousandths, so
  // they may differ by 1.
  for (int k = 0; k < 21; ++k) EXPECT_NEAR(scale[k], rightWrong[k], 1) << k;
}

TEST(ItemScoreErrors, DoublingTheExpectedCountsDividesByRootTwo) {
  Fixture f;
  f.itemType = 'S';
  f.weights = {2, 1, 0};
  const std::vector<int> single = f.errors();
  for (float& count : f.kernel.expectedCounts) count *= 2;
  const std::vector<int> doubled = f.errors();
  for (int k = 0; k < 21; ++k) EXPECT_NEAR(doubled[k], single[k] / std::sqrt(2.0), 1.0) << k;
}

TEST(ItemScoreErrors, DisplayValuesWithoutExpectedExamineesAreLeftOut) {
  Fixture f;
  // Without the skip, the nonzero variance here would be divided by 0.
  f.kernel.expectedCounts[0] = 0;  // as far out in the tails
  for (int k = 0; k < 21; ++k) EXPECT_GE(f.errors()[k], 0);
}

}  // namespace
}  // namespace marlowen
