#include "stats/item_score_errors.h"

#include <cmath>

namespace marlowen {
namespace {

float proportion(const QVOptions& option, int k) {
  return static_cast<float>(option.curve[k] / 1000.0);
}

// The variance of a right-or-wrong item score at display value m, times the
// squared weight, over the expected count there.
double rightWrongTerm(double weight, float right, double count) {
  return weight * right * (1.0 - right) / count;
}

// The same for an item scored by option weights: the sum of a_j^2 p_j (1 - p_j)
// minus twice the sum over pairs l < j of a_j a_l p_j p_l.
double weightedTerm(double v, double weight, double count, std::span<const QVOptions> itemOptions,
                    std::span<const float> weights, int m) {
  const int optionCount = static_cast<int>(itemOptions.size());
  for (int j = 0; j < optionCount; ++j) {
    const double a = weights[j];
    if (a == 0.0) continue;
    const float p = proportion(itemOptions[j], m);
    const float t = static_cast<float>(a * a * weight * p);
    for (int l = 0; l < j; ++l) {
      const double b = weights[l];
      if (b == 0.0) continue;
      const float q = proportion(itemOptions[l], m);
      v = v - 2.0 * a * b * weight * p * q / count;
    }
    v = v + t * (1.0 - p) / count;
  }
  return v;
}

}  // namespace

void computeItemScoreErrors(const KernelWeights& kernel, std::span<const float> optionWeights,
                            std::span<QVItems> items, std::span<const QVOptions> options) {
  const int d = kernel.displayCount;
  std::size_t firstOption = 0;
  for (QVItems& item : items) {
    const std::span<const QVOptions> itemOptions = options.subspan(firstOption, item.optionCount);
    const std::span<const float> weights = optionWeights.subspan(firstOption, item.optionCount);
    for (int k = 0; k < d; ++k) {
      double v = 0.0;
      for (int m = kernel.first[k]; m <= kernel.last[k]; ++m) {
        const double count = kernel.expectedCounts[m];
        if (count == 0.0) continue;
        const double scaled = kernel.at(k, m) / 32000.0;
        const double weight = static_cast<float>(scaled * scaled);
        if (item.isMultipleChoice()) {
          v += rightWrongTerm(weight, proportion(itemOptions[item.keyOption], m), count);
        } else {
          v = weightedTerm(v, weight, count, itemOptions, weights, m);
        }
      }
      if (v < 0.0) v = 0.0;
      item.expectedScoreError[k] = static_cast<int>(std::sqrt(v) * 1000.0);
    }
    firstOption += item.optionCount;
  }
}

}  // namespace marlowen
