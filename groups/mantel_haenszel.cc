/*
 * Pools two-by-two tables into one odds ratio, puts it on the delta scale and classes it by size
 * and certainty. mantelHaenszel gathers the ratio's sums and the variance's sums in one pass, then
 * hands delta and its error to classifyDifference.
 */
#include "groups/mantel_haenszel.h"

#include <cmath>

namespace marlowen {

DifferenceClass classifyDifference(double delta, double deltaError) {
  const double size = std::fabs(delta);
  const bool differsFromZero = size > 1.96 * deltaError;
  const bool aboveOne = size - 1.0 > 1.645 * deltaError;
  if (size < 1.0 || !differsFromZero) return DifferenceClass::a;
  if (size >= 1.5 && aboveOne) return DifferenceClass::c;
  return DifferenceClass::b;
}

std::optional<MantelHaenszel> mantelHaenszel(std::span<const RightWrongTable> strata) {
  double r = 0.0;  // sum of A D / N
  double s = 0.0;  // sum of B C / N
  double pr = 0.0;
  double psqr = 0.0;
  double qs = 0.0;
  for (const RightWrongTable& t : strata) {
    const double n = t.referenceRight + t.referenceWrong + t.focalRight + t.focalWrong;
    if (n < 2.0) continue;
    // For the table 30, 10, 20, 20 these are 600 / 80 = 7.5 and 200 / 80 = 2.5, so alpha is 3 and
    // delta about -2.58.
    const double rk = t.referenceRight * t.focalWrong / n;
    const double sk = t.referenceWrong * t.focalRight / n;
    const double pk = (t.referenceRight + t.focalWrong) / n;
    const double qk = (t.referenceWrong + t.focalRight) / n;
    r += rk;
    s += sk;
    pr += pk * rk;
    psqr += pk * sk + qk * rk;
    qs += qk * sk;
  }
  // Both sums divide in the variance, and a zero in either would leave no finite logarithm of
  // alpha.
  if (!(r > 0.0) || !(s > 0.0)) return std::nullopt;
  const double variance = pr / (2.0 * r * r) + psqr / (2.0 * r * s) + qs / (2.0 * s * s);
  MantelHaenszel result;
  result.alpha = r / s;
  result.delta = -2.35 * std::log(result.alpha);
  result.deltaError = 2.35 * std::sqrt(variance);
  result.differenceClass = classifyDifference(result.delta, result.deltaError);
  return result;
}

}  // namespace marlowen
