#pragma once

#include <span>

#include "project/qv_items.h"
#include "project/qv_options.h"

namespace marlowen {

// The test-level functions of the trait at each display value.
struct ExpectedTotal {
  std::span<int> total;      // expected total score, thousandths
  std::span<int> variance;   // sum of the item-score variances, thousandths
  std::span<float> slope;    // slope of `total` against theta
  std::span<float> density;  // density of the expected total score, unit area
};

// Fills every item's `expectedItemScore` and the four arrays of `out` (each as
// long as `theta`, which has at least 3 values) from the smoothed option
// curves and `optionWeights` (one per option, item after item). Returns
// whether the expected total score rises: false when some value is not above
// the one two display values below it.
bool computeExpectedTotal(const ExpectedTotal& out, std::span<const float> theta,
                          std::span<const float> optionWeights, std::span<QVItems> items,
                          std::span<const QVOptions> options);

// Mean and standard deviation of the expected total score under a
// standard-normal trait, and the expected total score in score units.
struct ExpectedScoreMoments {
  float mean = 0.0f;
  float standardDeviation = 0.0f;
};

// Fills `scoreValues` (as long as `total`) with total / 1000 and returns the
// trapezoid-rule moments of the score values weighted by `density`.
ExpectedScoreMoments computeExpectedScoreMoments(std::span<const int> total,
                                                 std::span<const float> density,
                                                 std::span<float> scoreValues);

}  // namespace marlowen
