#include "stats/sort_index.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace marlowen {
namespace {

std::vector<int> heapOrder(const std::vector<float>& keys) {
  std::vector<int> order(keys.size());
  sortIndex(keys, order);
  return order;
}

TEST(SortIndex, EqualKeysComeOutInTheHeapsortsOrder) {
  EXPECT_EQ(heapOrder({4}), (std::vector<int>{0}));
  EXPECT_EQ(heapOrder({1, 1}), (std::vector<int>{1, 0}));
  EXPECT_EQ(heapOrder({1, 1, 1}), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(heapOrder({1, 1, 1, 1}), (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(heapOrder({1, 1, 1, 1, 1}), (std::vector<int>{1, 2, 3, 4, 0}));
  EXPECT_EQ(heapOrder({3, 5, 5, 5, 7}), (std::vector<int>{0, 2, 3, 1, 4}));
  EXPECT_EQ(heapOrder({9, -1, 4}), (std::vector<int>{1, 2, 0}));
}

TEST(SortIndex, FastSortAgreesWithTheHeapsort) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> uniform(-100.0f, 100.0f);
  std::vector<float> distinct(5000);
  for (float& key : distinct) key = uniform(random);
  std::vector<float> tied(5000);
  for (float& key : tied) key = static_cast<float>(static_cast<int>(uniform(random)) / 10);
  for (const std::vector<float>* keys : {&distinct, &tied}) {
    std::vector<int> fast(keys->size());
    sortIndexDistinct(*keys, fast);
    EXPECT_EQ(fast, heapOrder(*keys));
  }
}

}  // namespace
}  // namespace marlowen
