#include "stats/item_score_errors.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "project/score_limits.h"

namespace marlowen {
namespace {

float proportion(std::span<const int> curve, int k) {
  return static_cast<float>(curve[k] / 1000.0);
}

// The variance of a right-or-wrong item score at display value m, times the
// squared weight, over the expected count there.
double rightWrongTerm(double weight, float right, double count) {
  return weight * right * (1.0 - right) / count;
}

// The same for an item scored by option weights: the sum of a_j^2 p_j (1 - p_j)
// minus twice the sum over pairs l < j of a_j a_l p_j p_l.
double weightedTerm(double v, double weight, double count, const ItemView& item,
                    const CurveTable<int>& smoothed, int m) {
  for (int j = 0; j < item.optionCount(); ++j) {
    const double a = item.options[j].weight;
    if (a == 0.0) continue;
    const float p = proportion(smoothed.row(item.firstOption + j), m);
    const float t = static_cast<float>(a * a * weight * p);
    for (int l = 0; l < j; ++l) {
      const double b = item.options[l].weight;
      if (b == 0.0) continue;
      const float q = proportion(smoothed.row(item.firstOption + l), m);
      v = v - 2.0 * a * b * weight * p * q / count;
    }
    v = v + t * (1.0 - p) / count;
  }
  return v;
}

}  // namespace

CurveTable<int> computeItemScoreErrors(const ProjectItems& items, const KernelWeights& kernel,
                                       const CurveTable<int>& smoothed) {
  const int d = kernel.displayCount();
  assert(smoothed.displayCount() == d && smoothed.rowCount() == items.optionTotal());
  CurveTable<int> errors(items.size(), d);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemView& item = items[i];
    const std::span<int> itemErrors = errors.row(i);
    for (int k = 0; k < d; ++k) {
      double v = 0.0;
      for (int m = kernel.first[k]; m <= kernel.last[k]; ++m) {
        const double count = kernel.expectedCounts[m];
        if (count == 0.0) continue;
        const double scaled = kernel.at(k, m) / 32000.0;
        const double weight = static_cast<float>(scaled * scaled);
        if (item.multipleChoice()) {
          v += rightWrongTerm(weight, proportion(smoothed.row(item.firstOption + item.key()), m), count);
        } else {
          v = weightedTerm(v, weight, count, item, smoothed, m);
        }
      }
      if (v < 0.0) v = 0.0;
      itemErrors[k] = static_cast<int>(std::sqrt(v) * 1000.0);
    }
  }
  return errors;
}

bool itemScoreErrorsFit(const ProjectItems& items, const KernelWeights& kernel) {
  double largestVariance = 0.0;
  for (const ItemView& item : items) {
    largestVariance =
        std::max(largestVariance, item.multipleChoice() ? 0.25 : itemScoreRange(item).largestVariance());
  }
  // The sum over the kernel window that multiplies the variance, as
  // computeItemScoreErrors forms it, at its largest.
  double largestSum = 0.0;
  for (int k = 0; k < kernel.displayCount(); ++k) {
    double sum = 0.0;
    for (int m = kernel.first[k]; m <= kernel.last[k]; ++m) {
      const double count = kernel.expectedCounts[m];
      if (count == 0.0) continue;
      const double scaled = kernel.at(k, m) / 32000.0;
      sum += static_cast<float>(scaled * scaled) / count;
    }
    largestSum = std::max(largestSum, sum);
  }
  return std::sqrt(largestVariance * largestSum) <= largestScoreValue;
}

}  // namespace marlowen
