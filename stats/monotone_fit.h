#pragma once

#include <span>

namespace marlowen {

// Replaces `values` by their non-decreasing least-squares fit with equal
// weights (pool-adjacent-violators), working on runs of equal neighbours as
// blocks and storing every pooled mean as a float.
void fitNonDecreasing(std::span<float> values);

// Makes the right-answer curve `smoothed[key]` non-decreasing and gives the
// other options what is left of 1000 at each display value, in the
// proportions they had. `smoothed` holds one row of `displayCount` values per
// option of the item, on the scale 1000.
void makeRightAnswerMonotone(std::span<int> smoothed, int optionCount, int displayCount, int key);

}  // namespace marlowen
