#pragma once

#include <span>

#include "project/qv_options.h"

namespace marlowen {

// Fits the logistic-quadratic model to the smoothed curves of one item's
// `optionCount` options, `options[firstOption ..]`, over the scale `x` (one
// value per display point) taken as u = (x - location) / scale. For a
// multiple-choice item ('M') the key option is fixed at (0, 1, 0). On success
// stores a, b, c (back on the x scale, none above 10.0) in
// `quadCoefficients[slot .. slot + 2]` of each option and returns true; returns
// false, storing nothing, when the normal equations cannot be solved even with
// the ridge, or when `scale` is not a positive finite number. `work` is
// scratch space of at least optionCount * x.size() ints.
bool fitLogisticQuadratic(char itemType, int optionCount, int firstOption, int keyOption,
                          std::span<int> work, std::span<QVOptions> options,
                          std::span<const float> x, int slot, float location, float scale);

// Clears row and column i of the packed lower-triangular n x n matrix and
// sets its diagonal to 1. The right side is not touched.
void pinParameter(int n, int i, std::span<float> packed);

// Solves the symmetric system held as a packed lower triangle (element (i, j),
// j <= i, at i(i+1)/2 + j) by single-precision elimination with diagonal
// pivoting. On success `rightSide` holds the solution and the result is true;
// false when a pivot falls below the tolerance. `packed` is overwritten.
bool solveSymmetricPacked(std::span<float> packed, std::span<float> rightSide, int n);

}  // namespace marlowen
