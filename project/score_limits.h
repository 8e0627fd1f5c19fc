#pragma once

#include "project/project_items.h"

// The analysis keeps expected total scores and their differences, and the
// standard errors of expected item scores, in thousandths in 32-bit integers.
// The limits here let a project be refused before any score is computed
// instead of overflowing later.
namespace marlowen {

// The largest magnitude, in score units, that such a value may reach: 1000
// times it fits a 32-bit integer with a relative margin of 1e-5 for the
// rounding of single-precision sums.
inline constexpr double largestScoreValue = 2147483647.0 / 1000.0 / (1.0 + 1e-5);

// The lowest and highest value an item's score and its expected score can
// take: 0 (no option chosen), the weight of any one option, and the summed
// weights of the options that share an answer code.
struct ScoreRange {
  double lowest = 0.0;
  double highest = 0.0;
  // The largest variance a score within the range can have.
  double largestVariance() const { return (highest - lowest) * (highest - lowest) / 4.0; }
};

// Requires every weight of the item to be finite.
ScoreRange itemScoreRange(const ItemView& item);

// Whether `score` is a finite number within +-largestScoreValue.
bool scoreWithinLimits(double score);

}  // namespace marlowen
