#include "stats/monotone_fit.h"

#include <cassert>
#include <vector>

namespace marlowen {
namespace {

// The mean of two adjacent blocks, `leftCount` values of `left` and
// `rightCount` values of `right`.
float pooledMean(int leftCount, float left, int rightCount, float right) {
  return static_cast<float>((static_cast<double>(leftCount) * left +
                             static_cast<double>(rightCount) * right) /
                            (leftCount + rightCount));
}

void fill(std::span<float> values, int from, int to, float value) {
  for (int k = from; k <= to; ++k) values[k] = value;
}

}  // namespace

void fitNonDecreasing(std::span<float> y) {
  const int last = static_cast<int>(y.size()) - 1;
  int e = -1;
  while (e < last) {
    int s = e + 1;
    e = s;
    while (e < last && y[e + 1] == y[s]) ++e;
    for (;;) {
      // Pool the block s..e with the block to its right while it is higher.
      if (e < last && y[e] > y[e + 1]) {
        int f = e + 1;
        while (f < last && y[f + 1] == y[e + 1]) ++f;
        fill(y, s, f, pooledMean(e - s + 1, y[s], f - e, y[e + 1]));
        e = f;
      }
      // Then with the block to its left while that one is higher.
      if (s > 0 && y[s - 1] > y[s]) {
        int g = s - 1;
        while (g > 0 && y[g - 1] == y[s - 1]) --g;
        fill(y, g, e, pooledMean(e - s + 1, y[s], s - g, y[s - 1]));
        s = g;
        continue;
      }
      break;
    }
  }
}

void makeRightAnswerMonotone(std::span<int> smoothed, int optionCount, int displayCount, int key) {
  assert(key >= 0 && key < optionCount && smoothed.size() >= static_cast<std::size_t>(optionCount) * displayCount);
  std::vector<float> y(displayCount);
  int* right = &smoothed[static_cast<std::size_t>(key) * displayCount];
  for (int k = 0; k < displayCount; ++k) y[k] = static_cast<float>(right[k]);
  fitNonDecreasing(y);
  for (int k = 0; k < displayCount; ++k) {
    right[k] = static_cast<int>(y[k]);
    int others = 0;
    for (int j = 0; j < optionCount; ++j) {
      if (j != key) others += smoothed[static_cast<std::size_t>(j) * displayCount + k];
    }
    if (others <= 0) continue;
    for (int j = 0; j < optionCount; ++j) {
      if (j == key) continue;
      int& value = smoothed[static_cast<std::size_t>(j) * displayCount + k];
      value = static_cast<int>((1000.0 - y[k]) * value / others);
    }
  }
}

}  // namespace marlowen
