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

// Two groups answering `itemCount` four-option items (the key is option '1'):
// right with probability 0.2 + 0.8 / (1 + exp(-1.7 (t - b))), the other
// options evenly. The focal group (1000 examinees, "f") stands 0.3 lower on
// the trait than the reference group (1500, "r"), and the first
// `differingItems` items have their difficulty b shifted for it by
// `shiftOf`; the other items do not differ. Every 40th examinee has no
// group.
struct SimulatedGroups {
  testing::ItemRecords records;
  std::string answers;
  std::vector<float> scores;
  GroupAssignment groups;

  explicit SimulatedGroups(std::uint64_t seed) {
    for (int i = 0; i < itemCount; ++i) records.addMultipleChoice("1234", 0);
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
        const double difficulty = -1.5 + 3.0 * i / (itemCount - 1) + (group == 0 && i < differingItems ? shiftOf[i] : 0.0);
        const double right = 0.2 + 0.8 / (1.0 + std::exp(-1.7 * (trait - difficulty)));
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

  GroupComparison compare(int replicates, std::uint64_t seed) const {
    const std::vector<float> grid = buildDisplayGrid(-2.5f, 2.5f, 51);
    KernelWeights kernel;
    EXPECT_TRUE(buildKernelWeights(0.5f, grid, static_cast<std::uint32_t>(scores.size()), kernel));
    const ResponseBytes responses(answers, scores.size(), itemCount);
    GroupComparison comparison;
    EXPECT_EQ(compareGroups(records.view(), scores, grid, kernel, responses, groups, {1, replicates, seed, false},
                            comparison),
              DataStatus::ok);
    return comparison;
  }
};

// Over several simulated samples the items that differ are found by both
// checks, and the others are flagged at about the nominal 5%.
TEST(CompareGroups, FindsTheItemsThatDifferAndRarelyFlagsTheOthers) {
  int areaFlags = 0;
  int mantelHaenszelFlags = 0;
  int sameItems = 0;
  for (std::uint64_t sample = 1; sample <= 4; ++sample) {
    const GroupComparison comparison = SimulatedGroups(sample).compare(60, sample);
    ASSERT_EQ(comparison.differences.size(), static_cast<std::size_t>(itemCount));
    EXPECT_LE(comparison.strata, static_cast<std::size_t>(itemCount + 1));
    for (const ItemDifference& row : comparison.differences) {
      EXPECT_EQ(row.focal, 0);
      ASSERT_TRUE(row.mantelHaenszel && row.signedAreaError && row.unsignedAreaError);
      EXPECT_GE(row.unsignedArea, std::fabs(row.signedArea));
      if (row.item < differingItems) {
        EXPECT_TRUE(row.areaFlagged()) << "sample " << sample << " item " << row.item;
        const double direction = shiftOf[row.item] > 0 ? -1.0 : 1.0;  // a harder item lowers the focal curve
        EXPECT_GT(direction * row.signedArea, 0.05) << "sample " << sample << " item " << row.item;
        EXPECT_GT(direction * row.mantelHaenszel->delta, 1.0) << "sample " << sample << " item " << row.item;
        EXPECT_NE(row.mantelHaenszel->differenceClass, DifferenceClass::a) << "sample " << sample << " item "
                                                                           << row.item;
      } else {
        ++sameItems;
        areaFlags += row.areaFlagged();
        mantelHaenszelFlags += row.mantelHaenszel->differenceClass != DifferenceClass::a;
      }
    }
  }
  EXPECT_LE(areaFlags, sameItems / 10) << "of " << sameItems;
  EXPECT_LE(mantelHaenszelFlags, sameItems / 10) << "of " << sameItems;
}

TEST(CompareGroups, TheBootstrapRepeatsWithItsSeed) {
  const SimulatedGroups data(9);
  const GroupComparison first = data.compare(20, 5);
  const GroupComparison again = data.compare(20, 5);
  const GroupComparison other = data.compare(20, 6);
  for (std::size_t row = 0; row < first.differences.size(); ++row) {
    EXPECT_EQ(first.differences[row].signedAreaError, again.differences[row].signedAreaError);
    EXPECT_EQ(first.differences[row].unsignedAreaError, again.differences[row].unsignedAreaError);
    EXPECT_NE(first.differences[row].signedAreaError, other.differences[row].signedAreaError);
    // The seed changes the standard errors only.
    EXPECT_EQ(first.differences[row].signedArea, other.differences[row].signedArea);
  }
  EXPECT_FALSE(data.compare(1, 5).differences[0].signedAreaError);
}

}  // namespace
}  // namespace marlowen
