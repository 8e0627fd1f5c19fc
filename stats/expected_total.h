#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "project/project_items.h"
#include "stats/curve_table.h"

namespace marlowen {

// The test-level functions of the trait at each display value.
struct ExpectedTotal {
  CurveTable<float> itemScores;  // every item's expected score, one row per item
  std::vector<int> total;        // expected total score, thousandths
  // Sum of the item-score variances, thousandths. 64 bits: within the total
  // scores a project may allow (project/score_limits.h) a variance can
  // outgrow 32 bits, though a 32-bit sum holds every ordinary one exactly.
  std::vector<std::int64_t> variance;
  std::vector<float> slope;      // slope of `total` against theta
  std::vector<float> density;    // density of the expected total score, unit area
  bool monotone = true;          // whether `total` rises (see below)
};

// Computes the functions from the `smoothed` option curves (one row per
// option) and the option weights, over the display values `theta` (at least
// 3). The total counts as rising unless some value is not above the one two
// display values below it.
ExpectedTotal computeExpectedTotal(const ProjectItems& items, const CurveTable<int>& smoothed,
                                   std::span<const float> theta);

// The expected total score in score units, with its mean and standard
// deviation under a standard-normal trait.
struct ExpectedScoreMoments {
  std::vector<float> scoreValues;  // total / 1000
  float mean = 0.0f;
  float standardDeviation = 0.0f;
};

// The trapezoid-rule moments of total / 1000 weighted by `density` (as long
// as `total`).
ExpectedScoreMoments computeExpectedScoreMoments(std::span<const int> total,
                                                 std::span<const float> density);

}  // namespace marlowen
