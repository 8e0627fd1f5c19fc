/*
 * Compares two groups' item scores within matched strata, giving a test statistic and a separate
 * effect size. One pass gathers both; the p-value comes from chiSquareOneP, and the class needs
 * significance as well as size.
 */
#include "groups/ordered_answers.h"

#include <cmath>

#include "groups/logistic_dif.h"

namespace marlowen {

std::optional<OrderedDifference> orderedDifference(std::span<const ScoreStratum> strata, double standardDeviation) {
  double observed = 0.0;
  double expected = 0.0;
  double variance = 0.0;
  double weightedGap = 0.0;
  double focalWeight = 0.0;
  for (const ScoreStratum& s : strata) {
    const double n = s.referenceCount + s.focalCount;
    // Stands before the size check, so a stratum with one examinee in each group counts here too.
    if (s.referenceCount > 0.0 && s.focalCount > 0.0) {
      weightedGap += s.focalCount * (s.focalSum / s.focalCount - s.referenceSum / s.referenceCount);
      focalWeight += s.focalCount;
    }
    if (n < 2.0) continue;
    const double total = s.referenceSum + s.focalSum;
    observed += s.focalSum;
    expected += s.focalCount * total / n;
    // Variance of the focal sum with the stratum's scores held fixed. For {2, 0, 2, 2, 2} it is
    // 1/3; with observed 2 and expected 1, chiSquare is 3.
    variance += s.referenceCount * s.focalCount * (n * s.squareSum - total * total) / (n * n * (n - 1.0));
  }
  if (!(variance > 0.0) || !(standardDeviation > 0.0) || !(focalWeight > 0.0)) return std::nullopt;
  OrderedDifference result;
  result.chiSquare = (observed - expected) * (observed - expected) / variance;
  result.p = chiSquareOneP(result.chiSquare);
  result.standardizedMeanDifference = weightedGap / focalWeight;
  result.effectSize = result.standardizedMeanDifference / standardDeviation;
  const double size = std::fabs(result.effectSize);
  if (result.p < 0.05 && size > 0.17) {
    result.differenceClass = size > 0.25 ? DifferenceClass::c : DifferenceClass::b;
  }
  return result;
}

}  // namespace marlowen
