#include "stats/rank_scores.h"

#include <cassert>
#include <cstdint>

#include "stats/normal_distribution.h"
#include "stats/side_by_side.h"
#include "stats/sort_index.h"
#include "stats/uniform_random.h"

namespace marlowen {
namespace {

// The lower-tail probability of rank `rank` among n.
float rankProbability(int rank, int n) {
  const float ranks = static_cast<float>(n + 1);
  return static_cast<float>(static_cast<double>(static_cast<float>(rank + 1)) / ranks);
}

float withSign(float deviate, bool negative) { return negative ? -deviate : deviate; }

// The normal scores of the ranks from..to-1 of the lower half and of their
// mirror ranks n-1-rank. Mostly the two share their tail, whose deviate is
// then worked out once.
void setNormalScores(std::span<const int> order, int from, int to, std::span<float> normalScores) {
  const int n = static_cast<int>(order.size());
  for (int low = from; low < to; ++low) {
    const int high = n - 1 - low;
    const NormalTail lowTail = normalTail(rankProbability(low, n));
    const NormalTail highTail = normalTail(rankProbability(high, n));
    const float lowDeviate = tailDeviate(lowTail.r);
    const float highDeviate = highTail.r == lowTail.r ? lowDeviate : tailDeviate(highTail.r);
    normalScores[order[low]] = withSign(lowDeviate, lowTail.negative);
    normalScores[order[high]] = withSign(highDeviate, highTail.negative);
  }
}

}  // namespace

void rankScores(std::span<float> scores, std::span<int> scoreOrder,
                std::span<float> normalScores, std::span<float, 5> scoreQuantiles) {
  const int n = static_cast<int>(scores.size());
  assert(n >= 2 && scoreOrder.size() == scores.size() && normalScores.size() == scores.size());
  std::span<const int> order = scoreOrder;
  // The generator's numbers do not depend on the scores: the most the ties
  // can take are drawn aside, into the normal scores not yet needed, while
  // the scores are sorted.
  const std::span<float> draws = normalScores.first(n - 1);
  sideBySide(
      n >= sideBySideFrom, [&] { sortIndex(scores, scoreOrder); },
      [draws, n] {
        std::int32_t seed = -n;
        UniformRandomState random;
        for (float& draw : draws) draw = uniformRandom(seed, random);
      });

  float smallestGap = 1e20f;
  for (int i = 1; i < n; ++i) {
    const float gap = scores[order[i]] - scores[order[i - 1]];
    if (gap > 0 && gap < smallestGap) smallestGap = gap;
  }
  const float jitter = smallestGap * 0.5f;

  const float* draw = draws.data();
  float previous = scores[order[0]];
  for (int i = 1; i < n; ++i) {
    float& score = scores[order[i]];
    const float gap = score - previous;
    previous = score;
    if (gap == 0) score = static_cast<float>(score + static_cast<double>(*draw++) * jitter);
  }
  sortIndex(scores, scoreOrder);

  // Each normal score depends on its rank alone: the ranks are taken in
  // mirror pairs, half of the pairs on a second thread; the middle rank of an
  // odd number of examinees is its own mirror.
  if (n % 2 == 1) normalScores[order[n / 2]] = rankNormalScore(n / 2, n);
  sideBySide(
      n >= sideBySideFrom, [&] { setNormalScores(order, 0, n / 4, normalScores); },
      [&] { setNormalScores(order, n / 4, n / 2, normalScores); });

  constexpr float positions[5] = {0.05f, 0.25f, 0.5f, 0.75f, 0.95f};
  for (int m = 0; m < 5; ++m) {
    int k = static_cast<int>(static_cast<double>(positions[m]) * static_cast<float>(n));
    if (k < 1) k = 1;
    scoreQuantiles[m] = scores[order[k - 1]];
  }
}

float rankNormalScore(int rank, int n) { return normalQuantile(rankProbability(rank, n)); }

}  // namespace marlowen
