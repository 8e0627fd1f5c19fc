#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace marlowen {

// The Gaussian smoothing matrix over the display values. Row q holds the
// weights, on the scale 32000, with which the binned proportions at every
// display value k contribute to the smoothed value at display value q; only
// the window [first[q], last[q]] of a row is non-zero and ever read.
struct KernelWeights {
  std::vector<float> expectedCounts;  // examinees expected at each display value
  std::vector<int> weights;           // [q * displayCount + k]
  std::vector<int> first;
  std::vector<int> last;

  int displayCount() const { return static_cast<int>(first.size()); }
  int at(int q, int k) const { return weights[static_cast<std::size_t>(q) * first.size() + k]; }
};

// Builds the weights for bandwidth `smoothing` (> 0) over the strictly
// increasing grid `theta`, for `subjectCount` examinees. Each weight is
// proportional to the expected count at the contributing display value times
// a Gaussian kernel cut off at 5 bandwidths, each row scaled to sum to 32000
// before truncation. Returns false when some row's window expects no examinee
// at all (display values far in the tails); that row's weights are all 0.
bool buildKernelWeights(float smoothing, std::span<const float> theta,
                        std::uint32_t subjectCount, KernelWeights& kernel);

}  // namespace marlowen
