#include "stats/rank_scores.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "stats/sort_index.h"
#include "stats/uniform_random.h"

namespace marlowen {
namespace {

struct Ranked {
  std::vector<float> scores;
  std::vector<int> order;
  std::vector<float> normal;
  std::array<float, 5> quantiles{};
};

Ranked rank(std::vector<float> scores) {
  Ranked r{std::move(scores), {}, {}, {}};
  r.order.resize(r.scores.size());
  r.normal.resize(r.scores.size());
  rankScores(r.scores, r.order, r.normal, r.quantiles);
  return r;
}

TEST(RankScores, TiesAreBrokenReproduciblyBelowHalfTheSmallestGap) {
  const Ranked r = rank({3, 5, 5, 5, 7});
  EXPECT_EQ(r.scores[0], 3.0f);
  EXPECT_EQ(r.scores[2], 5.0f);
  EXPECT_NEAR(r.scores[3], 5.151506, 5e-7);
  EXPECT_NEAR(r.scores[1], 5.829547, 5e-7);
  EXPECT_EQ(r.scores[4], 7.0f);
  EXPECT_EQ(r.order, (std::vector<int>{0, 2, 3, 1, 4}));
  EXPECT_NEAR(r.normal[0], -0.967363, 5e-7);
  EXPECT_NEAR(r.normal[1], 0.430292, 5e-7);
  EXPECT_NEAR(r.normal[2], -0.430292, 5e-7);
  EXPECT_LT(r.normal[3], 0.0f);
  EXPECT_GT(r.normal[3], -1e-6f);
  EXPECT_NEAR(r.normal[4], 0.967363, 5e-7);
  // Positions 0.25, 1.25, 2.5, 3.75, 4.75 of 5: the first falls below the
  // first examinee and reports the smallest score.
  EXPECT_EQ(r.quantiles[0], 3.0f);
  EXPECT_EQ(r.quantiles[1], 3.0f);
  EXPECT_EQ(r.quantiles[2], 5.0f);
  EXPECT_EQ(r.quantiles[3], r.scores[3]);
  EXPECT_EQ(r.quantiles[4], r.scores[1]);

  const Ranked again = rank({3, 5, 5, 5, 7});
  EXPECT_EQ(again.scores, r.scores);
  EXPECT_EQ(again.normal, r.normal);
}

TEST(RankScores, DistinctScoresStayAndRankInOrder) {
  std::vector<float> scores(40);
  for (int e = 0; e < 40; ++e) scores[e] = static_cast<float>((e * 17) % 40);
  const Ranked r = rank(scores);
  EXPECT_EQ(r.scores, scores);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(r.scores[r.order[i]], static_cast<float>(i));
  EXPECT_EQ(r.quantiles[0], 1.0f);   // k = 2: the second smallest
  EXPECT_EQ(r.quantiles[2], 19.0f);  // k = 20
  EXPECT_EQ(r.quantiles[4], 36.0f);  // 0.95f * 40 = 37.99..., k = 37
  EXPECT_EQ(r.normal[r.order[0]], -r.normal[r.order[39]]);
}

TEST(RankScores, AllEqualScoresGetARandomButFullRanking) {
  const Ranked r = rank(std::vector<float>(6, 2.0f));
  std::vector<bool> seen(6, false);
  for (int e : r.order) seen[e] = true;
  EXPECT_EQ(seen, std::vector<bool>(6, true));
  for (int i = 1; i < 6; ++i) EXPECT_LT(r.scores[r.order[i - 1]], r.scores[r.order[i]]);
}

// Enough examinees for the generator's numbers to be drawn and the normal
// scores to be set on a second thread: the same as drawing and setting them
// one after the other, as the ranking is described.
TEST(RankScores, ManyExamineesRankAsInOneRun) {
  std::mt19937 random(3);
  std::binomial_distribution<int> whole(40, 0.5);
  std::vector<float> scores(100'003);
  for (float& score : scores) score = static_cast<float>(whole(random)) * 0.5f;
  scores[7] = 3.25f;  // a smaller gap: half of it bounds the raise

  const int n = static_cast<int>(scores.size());
  std::vector<float> expected = scores;
  std::vector<int> order(n);
  sortIndex(expected, order);
  std::int32_t seed = -n;
  UniformRandomState state;
  for (int i = 1; i < n; ++i) {
    if (expected[order[i]] == scores[order[i - 1]]) {
      expected[order[i]] = static_cast<float>(expected[order[i]] + static_cast<double>(uniformRandom(seed, state)) * 0.125f);
    }
  }
  sortIndex(expected, order);

  const Ranked r = rank(scores);
  EXPECT_TRUE(r.scores == expected);
  EXPECT_TRUE(r.order == order);
  for (int i = 0; i < n; ++i) {
    if (r.normal[order[i]] != rankNormalScore(i, n)) {
      ADD_FAILURE() << "normal score of rank " << i;
      break;
    }
  }
}

}  // namespace
}  // namespace marlowen
