#pragma once

#include <span>

#include "project/qv_options.h"

namespace marlowen {

// Fills the arc-length scale of the option curves: `arcLengthPoints[j]` the
// arc length travelled by all smoothed option curves from display point 0 to
// j, `arcLengthDensity[j]` the density of the arc-length variable there (its
// trapezoid area over the points is 1/2; 0 at a point whose slope interval
// has no arc length, and 0 everywhere when the curves never move), and the
// arc length at the normal quantiles of 0.05, 0.25, 0.5, 0.75 and 0.95.
// `options` holds the options of every item, item after item,
// `itemOptionCounts[i]` of them for item i; only their `curve` is read.
// Requires at least 3 display points, each output the size of
// `normalDisplayValues`.
void computeArcLength(std::span<const int> itemOptionCounts, std::span<const QVOptions> options,
                      std::span<const float> normalDisplayValues,
                      std::span<float> arcLengthPoints, std::span<float> arcLengthDensity,
                      std::span<float, 5> arcLengthReference);

// The piecewise-linear function through (grid[j], values[j]) at the standard
// normal deviate of `p`; the first and last intervals are extended beyond the
// grid.
float interpolateAtQuantile(float p, std::span<const float> grid, std::span<const float> values);

}  // namespace marlowen
