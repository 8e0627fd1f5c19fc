#include "curves/arc_length.h"

#include <cassert>
#include <cmath>

#include "stats/normal_distribution.h"
#include "stats/slope_pair.h"

namespace marlowen {
namespace {

// Adds to `increments[j]` the length of the step from display point j-1 to j
// of one item's option curves; the last option is implied by the others.
void addItemIncrements(const ItemView& item, const CurveTable<int>& smoothed, std::span<float> increments) {
  float differences[maxOptionsPerItem] = {};
  const int free = item.optionCount() - 1;
  for (std::size_t j = 1; j < increments.size(); ++j) {
    for (int k = 0; k < free; ++k) {
      const std::span<const int> curve = smoothed.row(item.firstOption + k);
      const std::int32_t step = curve[j] - curve[j - 1];
      differences[k] = static_cast<float>(step / 1000.0);
    }
    float squares = 0.0f;
    for (int k = 0; k < free; ++k) {
      squares = static_cast<float>(squares + static_cast<double>(differences[k]) * differences[k]);
    }
    float pairs = 0.0f;
    for (int a = 0; a < free; ++a) {
      for (int b = a + 1; b < free; ++b) {
        pairs = static_cast<float>(pairs + static_cast<double>(differences[a]) * differences[b]);
      }
    }
    const float q = static_cast<float>(2.0 * squares + pairs);
    increments[j] = static_cast<float>(increments[j] + std::sqrt(static_cast<double>(q)));
  }
}

}  // namespace

ArcLengthScale computeArcLength(const ProjectItems& items, const CurveTable<int>& smoothed,
                                std::span<const float> normalDisplayValues) {
  const int d = static_cast<int>(normalDisplayValues.size());
  assert(d >= 3 && smoothed.displayCount() == d && smoothed.rowCount() == items.optionTotal());
  std::span<const float> theta = normalDisplayValues;
  ArcLengthScale scale{std::vector<float>(d, 0.0f), std::vector<float>(d, 0.0f), {}};
  std::vector<float>& s = scale.points;
  std::vector<float>& arcLengthDensity = scale.density;

  for (const ItemView& item : items) addItemIncrements(item, smoothed, s);
  for (int j = 1; j < d; ++j) s[j] = static_cast<float>(static_cast<double>(s[j - 1]) + s[j]);

  // Where the curves stand still over the whole slope interval the arc length
  // does not move, so the slope is unbounded; the density there is stored as 0.
  // Such a point only borders intervals of zero length, so the total area is
  // the same as if it were left out.
  for (int j = 0; j < d; ++j) {
    const auto [low, high] = slopePair(j, d);
    const double run = static_cast<double>(s[high]) - s[low];
    float slope = 0.0f;
    if (run != 0.0) slope = static_cast<float>((static_cast<double>(theta[high]) - theta[low]) / run);
    const double t = theta[j];
    arcLengthDensity[j] = static_cast<float>(std::exp(-t * t / 2.0) * slope);
  }
  float area = 0.0f;
  for (int j = 0; j + 1 < d; ++j) {
    area = static_cast<float>(
        area + (static_cast<double>(arcLengthDensity[j]) + arcLengthDensity[j + 1]) *
                   (static_cast<double>(s[j + 1]) - s[j]));
  }
  // With no arc length at all there is no density to scale: all stay 0.
  if (area != 0.0f) {
    for (float& value : arcLengthDensity) value = static_cast<float>(value / static_cast<double>(area));
  }

  const float probabilities[5] = {0.05f, 0.25f, 0.5f, 0.75f, 0.95f};
  for (int q = 0; q < 5; ++q) {
    scale.reference[q] = interpolateAtQuantile(probabilities[q], theta, s);
  }
  return scale;
}

float interpolateAtQuantile(float p, std::span<const float> grid, std::span<const float> values) {
  assert(grid.size() >= 2 && values.size() == grid.size());
  const double z = normalQuantile(p);
  const int last = static_cast<int>(grid.size()) - 2;
  int k = 0;
  while (k < last && grid[k + 1] <= z) ++k;
  return static_cast<float>(values[k] + (z - grid[k]) * (static_cast<double>(values[k + 1]) - values[k]) /
                                            (static_cast<double>(grid[k + 1]) - grid[k]));
}

}  // namespace marlowen
