#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "project/project_items.h"
#include "stats/curve_table.h"

namespace marlowen {

// The coefficients a, b, c of one option's logit a + b x + c x^2.
using QuadCoefficients = std::array<float, 3>;

// A scale on which option curves are fitted: its value at every display
// point, and the location and spread that standardise it for the fit, as
// u = (x - location) / spread.
struct FitScale {
  std::span<const float> values;
  float location = 0.0f;
  float spread = 1.0f;
};

// Fits the logistic-quadratic model to the `smoothed` curves of `item`'s
// options (rows `item.firstOption` on) over `scale`. For a multiple-choice
// item the key option is fixed at (0, 1, 0) on u. Returns the coefficients of
// every option of the item, back on the x scale and none above 10.0; nothing
// when the normal equations cannot be solved even with the ridge, or when the
// spread is not a positive finite number.
std::optional<std::vector<QuadCoefficients>> fitLogisticQuadratic(const ItemView& item,
                                                                   const CurveTable<int>& smoothed,
                                                                   const FitScale& scale);

// Clears row and column i of the packed lower-triangular n x n matrix and
// sets its diagonal to 1. The right side is not touched.
void pinParameter(int n, int i, std::span<float> packed);

// Solves the symmetric system held as a packed lower triangle (element (i, j),
// j <= i, at i(i+1)/2 + j) by single-precision elimination with diagonal
// pivoting. On success `rightSide` holds the solution and the result is true;
// false when a pivot falls below the tolerance. `packed` is overwritten.
bool solveSymmetricPacked(std::span<float> packed, std::span<float> rightSide, int n);

}  // namespace marlowen
