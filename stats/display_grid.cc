/*
 * Builds the evenly spaced display values and checks that a grid is finite and rising.
 */
#include "stats/display_grid.h"

#include <cassert>
#include <cmath>

namespace marlowen {

std::vector<float> buildDisplayGrid(float lower, float upper, int count) {
  assert(count >= 2);
  const float step = static_cast<float>((static_cast<double>(upper) - lower) / (count - 1));
  std::vector<float> grid(count);
  for (int i = 0; i < count; ++i) {
    double x = static_cast<double>(i) * step + lower;
    // The step is rounded to float, so 25 steps of 0.1f from -2.5 end near 3.7e-8 instead of 0.
    if (std::fabs(x) < 1e-6) x = 0.0;
    grid[i] = static_cast<float>(x);
  }
  return grid;
}

bool gridIsIncreasing(std::span<const float> grid) {
  for (std::size_t i = 0; i < grid.size(); ++i) {
    if (!std::isfinite(grid[i])) return false;
    // Equal neighbours fail as well.
    if (i > 0 && !(grid[i - 1] < grid[i])) return false;
  }
  return true;
}

}  // namespace marlowen
