/*
 * Turns a grid of display values and a bandwidth into integer smoothing rows. The normal
 * distribution first gives each display value its expected number of examinees; each row then lays
 * a Gaussian window around its own display value, multiplies the kernel by those counts and scales
 * the products to 32000. Where values pass through float matters, since the last step truncates
 * and a tiny difference can move a weight by 1.
 */
#include "stats/kernel_weights.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "stats/normal_distribution.h"

namespace marlowen {
namespace {

// n times the normal probability of each display value's cell, the cells
// bounded by the midpoints between neighbouring display values.
std::vector<float> expectedCountsOf(std::span<const float> theta, std::uint32_t subjectCount) {
  const int d = static_cast<int>(theta.size());
  std::vector<float> cell(d);
  for (int k = 0; k + 1 < d; ++k) {
    const float midpoint = static_cast<float>((static_cast<double>(theta[k]) + theta[k + 1]) * 0.5);
    cell[k] = normalCdf(midpoint);
  }
  // The last cell is open to the right, so its cumulative value is 1. A single display value skips
  // the loop above and gets the whole probability.
  cell[d - 1] = 1.0f;
  double total = cell[0];
  // Runs downwards because each difference needs its left neighbour's cumulative value, which an
  // upward pass would already have overwritten.
  for (int k = d - 1; k >= 1; --k) {
    cell[k] = cell[k] - cell[k - 1];
    total += cell[k];
  }
  const float sum = static_cast<float>(total);
  std::vector<float> counts(d);
  for (int k = 0; k < d; ++k) {
    counts[k] = static_cast<float>(static_cast<double>(subjectCount) * cell[k] / sum);
  }
  return counts;
}

}  // namespace

bool buildKernelWeights(float smoothing, std::span<const float> theta,
                        std::uint32_t subjectCount, KernelWeights& kernel) {
  const int d = static_cast<int>(theta.size());
  assert(smoothing > 0 && d >= 1 && std::is_sorted(theta.begin(), theta.end()));
  const double h = smoothing;
  kernel.expectedCounts = expectedCountsOf(theta, subjectCount);
  kernel.weights.assign(static_cast<std::size_t>(d) * d, 0);
  kernel.first.assign(d, 0);
  kernel.last.assign(d, 0);

  std::vector<float> distance(d);  // (theta[k] - theta[q]) / h, as float
  std::vector<float> kernelValue(d);
  bool everyRowExpectsExaminees = true;
  for (int q = 0; q < d; ++q) {
    for (int k = 0; k < d; ++k) {
      const double z = (static_cast<double>(theta[k]) - theta[q]) / h;
      distance[k] = static_cast<float>(z);
      kernelValue[k] = static_cast<float>(std::exp(-0.5 * z * distance[k]) / h);
    }
    // Grow the window from the centre, down then up, until 5 bandwidths; the
    // column that stops a scan still counts in the total.
    float total = kernelValue[q];
    int low = q;
    while (low > 0 && std::fabs(distance[low]) < 5.0f) total += kernelValue[--low];
    int high = q;
    while (high < d - 1 && std::fabs(distance[high]) < 5.0f) total += kernelValue[++high];
    // A scan ends at the grid's edge, or on the first column at or past the cut-off, which is
    // dropped here. Column q has distance 0, so the window is never empty.
    const int first = std::fabs(distance[low]) < 5.0f ? low : low + 1;
    const int last = std::fabs(distance[high]) < 5.0f ? high : high - 1;
    kernel.first[q] = first;
    kernel.last[q] = last;

    std::vector<float> share(last - first + 1);
    double shareTotal = 0.0;
    for (int k = first; k <= last; ++k) {
      const float t = kernelValue[k] / total;
      share[k - first] = kernel.expectedCounts[k] * t;
      shareTotal += share[k - first];
    }
    const float rowTotal = static_cast<float>(shareTotal);
    // The row was zeroed beforehand, so skipping it leaves zeros and avoids dividing by 0; the
    // remaining rows are still built.
    if (rowTotal == 0.0f) {
      everyRowExpectsExaminees = false;
      continue;
    }
    for (int k = first; k <= last; ++k) {
      kernel.weights[static_cast<std::size_t>(q) * d + k] =
          static_cast<int>(static_cast<double>(share[k - first]) * 32000.0 / rowTotal);
    }
  }
  return everyRowExpectsExaminees;
}

}  // namespace marlowen
