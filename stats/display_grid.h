#pragma once

#include <span>
#include <vector>

namespace marlowen {

// The standard-normal display grid: `count` values (at least 2) equally
// spaced from `lower` to `upper`, a value within 1e-6 of zero made exactly 0.
// Every analysis, suggestion, test and benchmark takes its grid from here, so
// that they all bin examinees on the same floats.
std::vector<float> buildDisplayGrid(float lower, float upper, int count);

// Whether the grid is finite and strictly increasing, as the smoothing needs.
bool gridIsIncreasing(std::span<const float> grid);

}  // namespace marlowen
