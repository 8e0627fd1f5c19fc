#include "curves/three_parameter_logistic.h"

#include <cassert>
#include <cmath>

namespace marlowen {

std::array<float, 3> fitThreeParameterLogistic(std::span<const int> curve,
                                               std::span<const float> normalDisplayValues) {
  const int d = static_cast<int>(normalDisplayValues.size());
  assert(curve.size() == normalDisplayValues.size());

  // The lower asymptote: the mean height of the lowest fifth of the curve.
  const int lowCount = d / 5;
  const double lowScale = static_cast<float>(lowCount * 1000);
  float c = 0.0f;
  for (int j = 0; j < lowCount; ++j) c = static_cast<float>(c + curve[j] / lowScale);

  // Only the points well inside the band from c to 1 enter the straight line
  // through the linearised curve ln((p - c) / (1 - p)) / 1.7 against theta.
  const float low = static_cast<float>(0.95 * c + 0.05);
  const float high = static_cast<float>(0.05 * c + 0.95);
  int n = 0;
  float sumTheta = 0.0f, sumY = 0.0f, sumTheta2 = 0.0f, sumThetaY = 0.0f;
  for (int j = lowCount; j < d; ++j) {
    const float p = static_cast<float>(curve[j] / 1000.0);
    if (!(low < p && p < high)) continue;
    const double theta = normalDisplayValues[j];
    const float y = static_cast<float>(std::log((static_cast<double>(p) - c) / (1.0 - p)) / 1.7);
    ++n;
    sumTheta = static_cast<float>(sumTheta + theta);
    sumY = static_cast<float>(sumY + static_cast<double>(y));
    sumTheta2 = static_cast<float>(sumTheta2 + theta * theta);
    sumThetaY = static_cast<float>(sumThetaY + theta * y);
  }

  float a = 0.0f;
  float b = 0.0f;
  const float spread = static_cast<float>(static_cast<double>(n) * sumTheta2 -
                                          static_cast<double>(sumTheta) * sumTheta);
  if (n > 0 && spread > 0.0f) {
    a = static_cast<float>((static_cast<double>(n) * sumThetaY - static_cast<double>(sumTheta) * sumY) /
                           spread);
    const float intercept = static_cast<float>((sumY - static_cast<double>(a) * sumTheta) / n);
    if (a != 0.0f) b = static_cast<float>(-intercept / static_cast<double>(a));
  }
  return {a, b, c};
}

}  // namespace marlowen
