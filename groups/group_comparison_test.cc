#include "groups/group_comparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "groups/random_draws.h"
#include "stats/display_grid.h"
#include "tests/support/item_records.h"

namespace marlowen {
namespace {

constexpr int itemCount = 30;
// Item 0 is harder for the focal group, item 1 easier; the two balance, so
// that the total score matches the groups as well as it can.
constexpr int differingItems = 2;
constexpr double shiftOf[differingItems] = {0.7, -0.7};
// Item 2's curves cross at the focal group's mean: it is flatter for the
// focal group, equally hard there for both.
constexpr std::size_t crossingItem = 2;
constexpr double crossingAt = -0.3;

// Two groups answering `itemCount` four-option items (the key is option '1'):
// right with probability 0.2 + 0.8 / (1 + exp(-1.7 (t - b))), the other
// options evenly. The focal group (1000 examinees, "f") stands 0.3 lower on
// the trait than the reference group (1500, "r"), and the first
// `differingItems` items have their difficulty b shifted for it by
// `shiftOf`; the crossing item has the difficulty `crossingAt` and for the
// focal group the slope 0.6; the other items do not differ. Every 40th
// examinee has no group.
struct SimulatedGroups {
  testing::ItemRecords records;
  std::string answers;
  std::vector<float> scores;
  GroupAssignment groups;

  explicit SimulatedGroups(std::uint64_t seed) {
    // The last item is a scale item scored as the others are.
    for (int i = 0; i + 1 < itemCount; ++i) records.addMultipleChoice("1234", 0);
    records.add('L', 0, "1234", {1, 0, 0, 0});
    groups.names = {"f", "r"};
    groups.sizes = {0, 0};
    RandomDraws random(seed);
    const int examinees = 2500 + 2500 / 39;
    for (int e = 0; e < examinees; ++e) {
      const bool none = e % 40 == 39;
      const int group = none ? GroupAssignment::noGroup : (e % 5 < 2 ? 0 : 1);
      groups.groupOf.push_back(group);
      if (!none) ++groups.sizes[group];
      const double u = 1.0 - random.uniform();
      const double trait = std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * random.uniform()) -
                           (group == 0 ? 0.3 : 0.0);
      float score = 0.0f;
      for (int i = 0; i < itemCount; ++i) {
        const double difficulty = i == crossingItem ? crossingAt
                                  : -1.5 + 3.0 * i / (itemCount - 1) +
                                        (group == 0 && i < differingItems ? shiftOf[i] : 0.0);
        const double slope = group == 0 && i == crossingItem ? 0.6 : 1.7;
        const double right = 0.2 + 0.8 / (1.0 + std::exp(-slope * (trait - difficulty)));
        if (random.uniform() < right) {
          answers += '1';
          score += 1.0f;
        } else {
          answers += static_cast<char>('2' + random.next() % 3);
        }
      }
      scores.push_back(score);
    }
  }

  GroupComparison compare(int replicates, std::uint64_t seed, bool purify = true) const {
    const std::vector<float> grid = buildDisplayGrid(-2.5f, 2.5f, 51);
    KernelWeights kernel;
    EXPECT_TRUE(buildKernelWeights(0.5f, grid, static_cast<std::uint32_t>(scores.size()), kernel));
    const ResponseBytes responses(answers, scores.size(), itemCount);
    GroupComparison comparison;
    EXPECT_EQ(compareGroups(records.view(), scores, grid, kernel, responses, groups, {1, replicates, seed, false, purify},
                            comparison),
              DataStatus::ok);
    return comparison;
  }
};

// Over several simulated samples the items that differ are found by every
// check, curves that cross by the unsigned area and the non-uniform
// logistic test, and the others are flagged at most at about the nominal 5%.
TEST(CompareGroups, FindsTheItemsThatDifferAndRarelyFlagsTheOthers) {
  int areaFlags = 0;
  int mantelHaenszelFlags = 0;
  int logisticFlags = 0;
  int sameItems = 0;
  for (std::uint64_t sample = 1; sample <= 4; ++sample) {
    const GroupComparison comparison = SimulatedGroups(sample).compare(60, sample);
    ASSERT_EQ(comparison.differences.size(), static_cast<std::size_t>(itemCount));
    EXPECT_LE(comparison.strata, static_cast<std::size_t>(itemCount + 1));
    for (const ItemDifference& row : comparison.differences) {
      EXPECT_EQ(row.focal, 0);
      ASSERT_TRUE(row.signedAreaError && row.unsignedAreaError);
      EXPECT_GE(row.unsignedArea, std::fabs(row.signedArea));
      if (row.item + 1 == itemCount) {
        EXPECT_FALSE(row.mantelHaenszel || row.logistic);
        ASSERT_TRUE(row.ordered);
        EXPECT_EQ(row.ordered->differenceClass, DifferenceClass::a) << "sample " << sample;
        continue;
      }
      ASSERT_TRUE(row.mantelHaenszel && row.logistic && !row.ordered);
      if (row.item < differingItems) {
        EXPECT_NE(row.signedAreaClass, DifferenceClass::a) << "sample " << sample << " item " << row.item;
        const double direction = shiftOf[row.item] > 0 ? -1.0 : 1.0;  // a harder item lowers the focal curve
        EXPECT_GT(direction * row.signedArea, 0.05) << "sample " << sample << " item " << row.item;
        EXPECT_GT(direction * row.mantelHaenszel->delta, 1.0) << "sample " << sample << " item " << row.item;
        EXPECT_NE(row.mantelHaenszel->differenceClass, DifferenceClass::a) << "sample " << sample << " item "
                                                                           << row.item;
        EXPECT_LT(row.logistic->uniformP, 0.001) << "sample " << sample << " item " << row.item;
      } else if (row.item == crossingItem) {
        EXPECT_EQ(row.signedAreaClass, DifferenceClass::a) << "sample " << sample;
        EXPECT_NE(row.unsignedAreaClass, DifferenceClass::a) << "sample " << sample;
        EXPECT_LT(*row.unsignedAreaP, 0.05) << "sample " << sample;
        EXPECT_LT(row.logistic->nonUniformP, 0.001) << "sample " << sample;
      } else {
        ++sameItems;
        areaFlags += row.areaClass() != DifferenceClass::a;
        mantelHaenszelFlags += row.mantelHaenszel->differenceClass != DifferenceClass::a;
        logisticFlags += row.logistic->differenceClass != DifferenceClass::a;
      }
    }
  }
  EXPECT_LE(areaFlags, sameItems / 10) << "of " << sameItems;
  EXPECT_LE(mantelHaenszelFlags, sameItems / 10) << "of " << sameItems;
  EXPECT_LE(logisticFlags, sameItems / 10) << "of " << sameItems;
}

// The items found to differ leave the matching score, and the comparison
// made on the rest finds them again; without purification every item stays.
TEST(CompareGroups, PurificationLeavesTheItemsFoundOutOfTheMatching) {
  const SimulatedGroups data(5);
  const GroupComparison purified = data.compare(30, 1);
  std::vector<bool> differing(itemCount, false);
  differing[0] = differing[1] = differing[crossingItem] = true;
  EXPECT_EQ(purified.leftOut, differing);
  EXPECT_EQ(purified.rounds, 2);
  // The matching score of 27 items has at most 28 values.
  EXPECT_LE(purified.strata, static_cast<std::size_t>(itemCount - 2));
  for (const ItemDifference& row : purified.differences) {
    EXPECT_EQ(differenceFound(row), differing[row.item]) << row.item;
  }
  const GroupComparison whole = data.compare(30, 1, false);
  EXPECT_EQ(whole.leftOut, std::vector<bool>(itemCount, false));
  EXPECT_EQ(whole.rounds, 1);
  EXPECT_GT(whole.strata, static_cast<std::size_t>(itemCount - 2));
}

// A scale item that is harder for the focal group is found by Mantel's test
// and classed by its standardized mean difference.
TEST(CompareGroups, FindsAScaleItemThatDiffers) {
  SimulatedGroups data(3);
  // Item 0 (harder for the focal group) scored as a scale item.
  data.records.items[0].itemType = 'L';
  const GroupComparison comparison = data.compare(0, 1);
  const ItemDifference& row = comparison.differences[0];
  ASSERT_TRUE(row.ordered);
  EXPECT_FALSE(row.mantelHaenszel);
  EXPECT_LT(row.ordered->p, 0.001);
  EXPECT_LT(row.ordered->standardizedMeanDifference, -0.05);
  EXPECT_NE(row.ordered->differenceClass, DifferenceClass::a);
}

TEST(CompareGroups, TheBootstrapRepeatsWithItsSeed) {
  const SimulatedGroups data(9);
  const GroupComparison first = data.compare(20, 5);
  const GroupComparison again = data.compare(20, 5);
  EXPECT_EQ(first.leftOut, again.leftOut);
  for (std::size_t row = 0; row < first.differences.size(); ++row) {
    EXPECT_EQ(first.differences[row].signedAreaError, again.differences[row].signedAreaError);
    EXPECT_EQ(first.differences[row].unsignedAreaError, again.differences[row].unsignedAreaError);
    EXPECT_EQ(first.differences[row].unsignedAreaP, again.differences[row].unsignedAreaP);
  }
  // On one matching score the seed changes the replicates' figures only
  // (purifying, it may also change which items the matching leaves out).
  const GroupComparison whole = data.compare(20, 5, false);
  const GroupComparison other = data.compare(20, 6, false);
  for (std::size_t row = 0; row < whole.differences.size(); ++row) {
    EXPECT_NE(whole.differences[row].signedAreaError, other.differences[row].signedAreaError);
    EXPECT_EQ(whole.differences[row].signedArea, other.differences[row].signedArea);
  }
  const GroupComparison none = data.compare(1, 5);
  EXPECT_FALSE(none.differences[0].signedAreaError);
  EXPECT_FALSE(none.differences[0].areaClass());
}

}  // namespace
}  // namespace marlowen
