#pragma once

#include <array>
#include <span>
#include <vector>

#include "project/project_items.h"
#include "stats/curve_table.h"

namespace marlowen {

// The arc-length scale of a test's option curves.
struct ArcLengthScale {
  // The arc length travelled by all smoothed option curves from display
  // point 0 to each display point.
  std::vector<float> points;
  // The density of the arc-length variable at each display point: its
  // trapezoid area over the points is 1/2; 0 at a point whose slope interval
  // has no arc length, and 0 everywhere when the curves never move.
  std::vector<float> density;
  // The arc length at the normal quantiles of 0.05, 0.25, 0.5, 0.75 and 0.95.
  std::array<float, 5> reference{};
};

// Computes the arc-length scale of the `smoothed` option curves (one row per
// option of `items`) over `normalDisplayValues` (at least 3 points).
ArcLengthScale computeArcLength(const ProjectItems& items, const CurveTable<int>& smoothed,
                                std::span<const float> normalDisplayValues);

// The piecewise-linear function through (grid[j], values[j]) at the standard
// normal deviate of `p`; the first and last intervals are extended beyond the
// grid.
float interpolateAtQuantile(float p, std::span<const float> grid, std::span<const float> values);

}  // namespace marlowen
