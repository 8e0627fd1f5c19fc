#include "stats/sort_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace marlowen {
namespace {

// The classic index heapsort, step for step, as the reference course.
std::vector<int> referenceOrder(const std::vector<float>& keys) {
  const int n = static_cast<int>(keys.size());
  std::vector<int> ix(n + 1);
  for (int j = 1; j <= n; ++j) ix[j] = j;
  auto key = [&keys](int t) { return keys[t - 1]; };
  int l = n / 2 + 1;
  int ir = n;
  for (;;) {
    int t;
    if (l > 1) {
      t = ix[--l];
    } else {
      t = ix[ir];
      ix[ir] = ix[1];
      if (--ir == 1) {
        ix[1] = t;
        break;
      }
    }
    const float q = key(t);
    int i = l;
    int j = 2 * l;
    while (j <= ir) {
      if (j < ir && key(ix[j]) < key(ix[j + 1])) ++j;
      if (q < key(ix[j])) {
        ix[i] = ix[j];
        i = j;
        j = 2 * j;
      } else {
        j = ir + 1;
      }
    }
    ix[i] = t;
  }
  std::vector<int> order(n);
  for (int k = 0; k < n; ++k) order[k] = ix[k + 1] - 1;
  return order;
}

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

TEST(SortIndex, EveryKeyRepresentationFollowsTheReferenceCourse) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> uniform(-100.0f, 100.0f);
  std::vector<std::vector<float>> cases;
  for (int size : {2, 3, 17, 1000, 70000}) {
    std::vector<float> few(size);      // few distinct values: packed ranks
    std::vector<float> many(size);     // mostly distinct, some groups
    std::vector<float> distinct(size);  // no two equal: no heapsort needed
    for (int e = 0; e < size; ++e) {
      few[e] = static_cast<float>(static_cast<int>(uniform(random)) / 10);
      many[e] = e % 3 ? uniform(random) : few[e];
      distinct[e] = static_cast<float>((e * 7919) % size) - size / 2;
    }
    cases.push_back(few);
    cases.push_back(many);
    cases.push_back(distinct);
  }
  cases.push_back({0.0f, -0.0f, 1.0f, -0.0f, 0.0f, -1.0f});  // zeros of both signs are equal
  cases.push_back({2.0f, NAN, 1.0f, 2.0f, NAN, 0.5f, 1.0f});    // NaN compares false with all
  cases.push_back({-INFINITY, 3.0f, INFINITY, -2.0e-40f, 2.0e-40f, 3.0f});
  for (const std::vector<float>& keys : cases) {
    EXPECT_EQ(heapOrder(keys), referenceOrder(keys)) << keys.size() << " keys";
  }
}

// A million examinees' scores: whole numbers, as scored, and then most of
// each group of equal scores spread over a narrow range, as the ranking does,
// where equal values still occur. Every level of a deep heap takes part.
TEST(SortIndex, AMillionKeysWithManyTiesFollowTheReferenceCourse) {
  std::mt19937 random(11);
  std::binomial_distribution<int> score(50, 0.6);
  std::uniform_int_distribution<int> step(0, 4000);
  std::vector<float> whole(1'000'000);
  for (float& key : whole) key = static_cast<float>(score(random));
  std::vector<float> spread = whole;
  for (std::size_t e = 0; e < spread.size(); e += 1 + e % 2) spread[e] += static_cast<float>(step(random)) / 8192.0f;
  for (const std::vector<float>* keys : {&whole, &spread}) EXPECT_TRUE(heapOrder(*keys) == referenceOrder(*keys));
}

}  // namespace
}  // namespace marlowen
