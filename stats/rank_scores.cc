#include "stats/rank_scores.h"

#include <cassert>
#include <cstdint>

#include "stats/normal_distribution.h"
#include "stats/sort_index.h"
#include "stats/uniform_random.h"

namespace marlowen {

void rankScores(std::span<float> scores, std::span<int> scoreOrder,
                std::span<float> normalScores, std::span<float, 5> scoreQuantiles) {
  const int n = static_cast<int>(scores.size());
  assert(n >= 2 && scoreOrder.size() == scores.size() && normalScores.size() == scores.size());
  std::span<const int> order = scoreOrder;
  sortIndex(scores, scoreOrder);

  float smallestGap = 1e20f;
  for (int i = 1; i < n; ++i) {
    const float gap = scores[order[i]] - scores[order[i - 1]];
    if (gap > 0 && gap < smallestGap) smallestGap = gap;
  }
  const float jitter = smallestGap * 0.5f;

  std::int32_t seed = -n;
  UniformRandomState random;
  float previous = scores[order[0]];
  for (int i = 1; i < n; ++i) {
    float& score = scores[order[i]];
    const float gap = score - previous;
    previous = score;
    if (gap == 0) {
      score = static_cast<float>(score + static_cast<double>(uniformRandom(seed, random)) * jitter);
    }
  }
  sortIndex(scores, scoreOrder);

  for (int i = 0; i < n; ++i) normalScores[order[i]] = rankNormalScore(i, n);

  constexpr float positions[5] = {0.05f, 0.25f, 0.5f, 0.75f, 0.95f};
  for (int m = 0; m < 5; ++m) {
    int k = static_cast<int>(static_cast<double>(positions[m]) * static_cast<float>(n));
    if (k < 1) k = 1;
    scoreQuantiles[m] = scores[order[k - 1]];
  }
}

float rankNormalScore(int rank, int n) {
  const float ranks = static_cast<float>(n + 1);
  const float q = static_cast<float>(static_cast<double>(static_cast<float>(rank + 1)) / ranks);
  return normalQuantile(q);
}

}  // namespace marlowen
