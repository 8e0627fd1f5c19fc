#pragma once

#include <optional>
#include <span>

#include "groups/mantel_haenszel.h"

namespace marlowen {

// One stratum of matching score for an item with ordered answers: the
// examinees of each group there, the sums of their item scores, and the sum
// of the squared item scores of both groups together.
struct ScoreStratum {
  double referenceCount = 0.0;
  double referenceSum = 0.0;
  double focalCount = 0.0;
  double focalSum = 0.0;
  double squareSum = 0.0;
};

// Mantel's test for ordered answers and the standardized mean difference of
// an item's scores between a focal and a reference group, matched on the
// strata.
struct OrderedDifference {
  double chiSquare = 0.0;  // Mantel's statistic, one degree of freedom
  double p = 1.0;
  // The focal group's mean item score minus the reference group's in the
  // same stratum, weighted by the focal group's examinees there (over the
  // strata that hold both groups): negative when the item is harder for the
  // focal group.
  double standardizedMeanDifference = 0.0;
  double effectSize = 0.0;  // standardizedMeanDifference over the item score's standard deviation
  // The polytomous classes: A when p >= 0.05 or |effectSize| <= 0.17; C
  // when |effectSize| > 0.25; B otherwise.
  DifferenceClass differenceClass = DifferenceClass::a;
};

// The test over `strata` (strata of fewer than two examinees add nothing to
// the statistic), with `standardDeviation` the item score's standard
// deviation over both groups. nullopt when the statistic's variance is 0
// (no stratum whose scores vary across both groups) or the standard
// deviation is not positive.
std::optional<OrderedDifference> orderedDifference(std::span<const ScoreStratum> strata, double standardDeviation);

}  // namespace marlowen
