#include "stats/expected_total.h"

#include <algorithm>
#include <cmath>

#include "stats/slope_pair.h"

namespace marlowen {

bool computeExpectedTotal(const ExpectedTotal& out, std::span<const float> theta,
                          std::span<const float> optionWeights, std::span<QVItems> items,
                          std::span<const QVOptions> options) {
  const int d = static_cast<int>(theta.size());
  std::fill(out.total.begin(), out.total.end(), 0);
  std::fill(out.variance.begin(), out.variance.end(), 0);

  std::size_t firstOption = 0;
  for (QVItems& item : items) {
    for (int k = 0; k < d; ++k) {
      float score = 0.0f;
      float square = 0.0f;
      for (int j = 0; j < item.optionCount; ++j) {
        const double a = optionWeights[firstOption + j];
        if (a == 0.0) continue;
        const double p = options[firstOption + j].curve[k] / 1000.0;
        score = static_cast<float>(score + a * p);
        square = static_cast<float>(square + a * a * p);
      }
      item.expectedItemScore[k] = score;
      out.total[k] = static_cast<int>(out.total[k] + 1000.0 * score);
      out.variance[k] = static_cast<int>(
          out.variance[k] + 1000.0 * (static_cast<double>(square) - static_cast<double>(score) * score));
    }
    firstOption += item.optionCount;
  }

  for (int k = 0; k < d; ++k) {
    const auto [low, high] = slopePair(k, d);
    const int rise = out.total[high] - out.total[low];
    const double run = static_cast<double>(theta[high]) - theta[low];
    out.slope[k] = static_cast<float>(rise / run);
    const float stretch = static_cast<float>(1000.0 * run / rise);
    const double t = theta[k];
    out.density[k] = static_cast<float>(std::exp(-t * t / 2.0) * stretch);
  }
  double area = 0.0;
  for (int k = 0; k + 1 < d; ++k) {
    area += (out.total[k + 1] - out.total[k]) *
            (static_cast<double>(out.density[k]) + out.density[k + 1]) / 2000.0;
  }
  const float unit = static_cast<float>(area);
  for (float& value : out.density) value = value / unit;

  for (int k = 2; k < d; ++k) {
    if (out.total[k - 2] >= out.total[k]) return false;
  }
  return true;
}

ExpectedScoreMoments computeExpectedScoreMoments(std::span<const int> total,
                                                 std::span<const float> density,
                                                 std::span<float> scoreValues) {
  const std::size_t d = total.size();
  for (std::size_t k = 0; k < d; ++k) scoreValues[k] = static_cast<float>(total[k] / 1000.0);
  double first = 0.0;
  double second = 0.0;
  for (std::size_t k = 1; k < d; ++k) {
    const double x0 = scoreValues[k - 1];
    const double x1 = scoreValues[k];
    const double g0 = density[k - 1];
    const double g1 = density[k];
    first += 0.5 * (x0 * g0 + x1 * g1) * (x1 - x0);
    second += 0.5 * (x0 * x0 * g0 + x1 * x1 * g1) * (x1 - x0);
  }
  ExpectedScoreMoments moments;
  moments.mean = static_cast<float>(first);
  const float secondMoment = static_cast<float>(second);
  moments.standardDeviation = static_cast<float>(
      std::sqrt(static_cast<double>(secondMoment) - static_cast<double>(moments.mean) * moments.mean));
  return moments;
}

}  // namespace marlowen
