/*
 * Keeps running sums of the deviations from the first score and of their squares, and derives mean
 * and variance from them on request.
 */
#include "stats/score_moments.h"

#include <algorithm>
#include <cmath>

namespace marlowen {

void ScoreMoments::CompensatedSum::add(double value) {
  const double next = sum + value;
  // Whichever of the two is smaller lost its low bits in the addition.
  error += std::abs(sum) >= std::abs(value) ? (sum - next) + value : (value - next) + sum;
  sum = next;
}

void ScoreMoments::add(float score) {
  if (count_ == 0) origin_ = score;
  ++count_;
  const double deviation = static_cast<double>(score) - origin_;
  deviations_.add(deviation);
  squares_.add(deviation * deviation);
}

double ScoreMoments::mean() const {
  if (count_ == 0) return 0.0;
  return origin_ + deviations_.total() / static_cast<double>(count_);
}

double ScoreMoments::variance() const {
  if (count_ == 0) return 0.0;
  const double n = static_cast<double>(count_);
  const double meanDeviation = deviations_.total() / n;
  // A common shift leaves the variance alone: scores 4 and 8 deviate by 0 and 4, giving 16/2 - 2*2
  // = 4. Rounding could push a tiny variance below 0, hence the max.
  return std::max(0.0, squares_.total() / n - meanDeviation * meanDeviation);
}

}  // namespace marlowen
