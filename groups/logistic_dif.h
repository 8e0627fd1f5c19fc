#pragma once

#include <optional>
#include <span>

#include "groups/mantel_haenszel.h"

namespace marlowen {

// The examinees of one group with one matching score, and how many of them
// answered an item right.
struct ScoreCell {
  double score = 0.0;
  bool focal = false;
  double right = 0.0;
  double count = 0.0;
};

// The logistic-regression check of an item scored right or wrong: three
// nested models of the probability of a right answer fitted by maximum
// likelihood, logit p = b0 + b1 score (1), + b2 focal (2), + b3 score focal
// (3); the likelihood-ratio tests of model 2 against 1 (uniform difference)
// and 3 against 2 (non-uniform), one degree of freedom each; and the
// difference of Nagelkerke's R-squared between models 3 and 1.
struct LogisticDif {
  double uniformChiSquare = 0.0;
  double uniformP = 1.0;
  double nonUniformChiSquare = 0.0;
  double nonUniformP = 1.0;
  double deltaR2 = 0.0;
  // By Jodoin and Gierl's limits: A when deltaR2 < 0.035 or the two-degree
  // test of model 3 against 1 (the sum of the two statistics) has p >= 0.05;
  // C when deltaR2 >= 0.070; B otherwise.
  DifferenceClass differenceClass = DifferenceClass::a;
};

// The check over `cells` (each with a count above 0 counts; the others add
// nothing). nullopt when it is not defined: every answer right or every one
// wrong, or not both groups present. Where the data separate right from
// wrong answers completely the fit stops after a bounded number of steps
// with the likelihood at its limit, as other fitting programs do.
std::optional<LogisticDif> logisticDif(std::span<const ScoreCell> cells);

// The probability that a chi-square variable with one degree of freedom
// exceeds `x` (>= 0).
double chiSquareOneP(double x);

}  // namespace marlowen
