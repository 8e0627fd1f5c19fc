/*
 * Evaluates the normal curve, its tail areas and their inverse by closed formulas, computed in
 * double and rounded to float at fixed points.
 */
#include "stats/normal_distribution.h"

#include <cmath>

namespace marlowen {

float normalCdf(float x) {
  const double a = std::fabs(static_cast<double>(x));
  const double z = std::exp(-a * a / 2.0) / 2.506628;
  const double t = 1.0 / (1.0 + 0.33267 * a);
  const double upperTail = z * t * (0.4361836 - 0.1201676 * t + 0.937298 * t * t);
  const float p = static_cast<float>(1.0 - upperTail);
  // Mirrors the already rounded p, so far below zero, where p rounds to 1, the result is exactly
  // 0.
  return x < 0 ? static_cast<float>(1.0 - p) : p;
}

NormalTail normalTail(float p) {
  const float q = static_cast<float>(1.0 - p);
  // For p = 0.025, q is 0.975, so r is about 0.025 and the deviate is negated.
  return {q <= 0.5f ? q : static_cast<float>(1.0 - q), q > 0.5f};
}

// Needs r above 0, as the logarithm is infinite there.
float tailDeviate(float r) {
  const double rr = static_cast<double>(r) * r;
  const double tSquared = std::log(1.0 / rr);
  const double t = std::sqrt(tSquared);
  return static_cast<float>(t - (2.515517 + 0.802853 * t + 0.010328 * tSquared) /
                                    (1.0 + 1.432788 * t + 0.189269 * tSquared + 0.001308 * tSquared * t));
}

float normalQuantile(float p) {
  const NormalTail tail = normalTail(p);
  const float x = tailDeviate(tail.r);
  return tail.negative ? -x : x;
}

float normalDensity(float x) {
  const double value = static_cast<double>(x);
  return static_cast<float>(0.3989 * std::exp(-value * value / 2.0));
}

}  // namespace marlowen
