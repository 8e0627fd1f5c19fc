/*
 * Compares nested logistic models of a right answer to see whether two groups matched on score
 * differ. logisticDif drops empty cells, refuses undefined input and gets the intercept-only
 * likelihood in closed form. maximumLogLikelihood then fits the first two, three and four terms of
 * termsOf, each time from zero coefficients; solve proposes each Newton step and logLikelihood
 * decides whether it is kept. Only the maxima leave the fits, and the statistics, R-squared
 * difference and class come from them.
 */
#include "groups/logistic_dif.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace marlowen {
namespace {

// Size of the largest model. Smaller models use a leading part of each array, so the order of
// terms in termsOf fixes what 2, 3 or 4 parameters mean.
constexpr int maxParameters = 4;
using Vector = std::array<double, maxParameters>;

// The model's terms for one cell: intercept, centred score, focal, their
// product. Centring changes no model's fit, only keeps the steps well
// conditioned.
Vector termsOf(const ScoreCell& cell, double centre) {
  const double score = cell.score - centre;
  const double focal = cell.focal ? 1.0 : 0.0;
  return {1.0, score, focal, score * focal};
}

// log p and log (1 - p) for p = 1 / (1 + exp(-eta)), without overflow.
double logRight(double eta) { return eta > 0 ? -std::log1p(std::exp(-eta)) : eta - std::log1p(std::exp(eta)); }
double logWrong(double eta) { return logRight(-eta); }

double logLikelihood(std::span<const ScoreCell> cells, double centre, const Vector& beta, int parameters) {
  double sum = 0.0;
  for (const ScoreCell& cell : cells) {
    const Vector x = termsOf(cell, centre);
    double eta = 0.0;
    for (int j = 0; j < parameters; ++j) eta += beta[j] * x[j];
    // Leaves out the binomial coefficients, which do not depend on beta and so cancel when two
    // models are compared.
    sum += cell.right * logRight(eta) + (cell.count - cell.right) * logWrong(eta);
  }
  return sum;
}

// Solves `a` x = `b` for the leading `n` rows by Gaussian elimination with
// partial pivoting; false when `a` is singular.
bool solve(std::array<Vector, maxParameters> a, Vector b, int n, Vector& x) {
  for (int c = 0; c < n; ++c) {
    int pivot = c;
    for (int r = c + 1; r < n; ++r) {
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    }
    // The negated comparison also turns away a NaN pivot.
    if (!(std::fabs(a[pivot][c]) > 1e-300)) return false;
    std::swap(a[c], a[pivot]);
    std::swap(b[c], b[pivot]);
    for (int r = c + 1; r < n; ++r) {
      const double factor = a[r][c] / a[c][c];
      for (int k = c; k < n; ++k) a[r][k] -= factor * a[c][k];
      b[r] -= factor * b[c];
    }
  }
  // Back substitution runs upwards because row r needs the entries of x after r.
  for (int r = n - 1; r >= 0; --r) {
    double sum = b[r];
    for (int k = r + 1; k < n; ++k) sum -= a[r][k] * x[k];
    x[r] = sum / a[r][r];
  }
  return true;
}

// The largest log-likelihood of the model with the first `parameters`
// terms, by Newton's method with step halving.
double maximumLogLikelihood(std::span<const ScoreCell> cells, double centre, int parameters) {
  Vector beta{};
  double current = logLikelihood(cells, centre, beta, parameters);
  constexpr int maxSteps = 100;
  for (int step = 0; step < maxSteps; ++step) {
    Vector gradient{};
    // The negative second derivative of the log-likelihood, so solving it against the gradient
    // gives an uphill step without a change of sign.
    std::array<Vector, maxParameters> information{};
    for (const ScoreCell& cell : cells) {
      const Vector x = termsOf(cell, centre);
      double eta = 0.0;
      for (int j = 0; j < parameters; ++j) eta += beta[j] * x[j];
      const double p = std::exp(logRight(eta));
      const double weight = cell.count * p * (1.0 - p);
      for (int j = 0; j < parameters; ++j) {
        gradient[j] += (cell.right - cell.count * p) * x[j];
        for (int k = 0; k < parameters; ++k) information[j][k] += weight * x[j] * x[k];
      }
    }
    Vector change{};
    if (!solve(information, gradient, parameters, change)) break;
    double scale = 1.0;
    Vector next{};
    double nextValue = current;
    for (int halving = 0; halving < 30; ++halving, scale /= 2) {
      for (int j = 0; j < parameters; ++j) next[j] = beta[j] + scale * change[j];
      nextValue = logLikelihood(cells, centre, next, parameters);
      if (nextValue >= current) break;
    }
    // The halvings can run out without an acceptable step; beta and current then keep their last
    // accepted values. A NaN likelihood also ends here.
    if (!(nextValue >= current)) break;
    const double gain = nextValue - current;
    beta = next;
    current = nextValue;
    // Relative tolerance: at a log-likelihood of -400 the fit stops once a step gains less than
    // about 4e-10.
    if (gain < 1e-12 * (1.0 + std::fabs(current))) break;
  }
  return current;
}

}  // namespace

// Such a variable is a squared standard normal, so its tail is P(|Z| > sqrt(x)) = erfc(sqrt(x /
// 2)).
double chiSquareOneP(double x) { return std::erfc(std::sqrt(std::max(x, 0.0) / 2.0)); }

std::optional<LogisticDif> logisticDif(std::span<const ScoreCell> all) {
  std::vector<ScoreCell> cells;
  double n = 0.0;
  double right = 0.0;
  double scoreSum = 0.0;
  bool focal = false;
  bool reference = false;
  for (const ScoreCell& cell : all) {
    // Skipped before the group flags are set, so an empty cell does not make its group present.
    if (!(cell.count > 0.0)) continue;
    cells.push_back(cell);
    n += cell.count;
    right += cell.right;
    scoreSum += cell.count * cell.score;
    (cell.focal ? focal : reference) = true;
  }
  // Having right strictly between 0 and n keeps both logarithms below finite and the R-squared
  // denominator above zero.
  if (!focal || !reference || !(right > 0.0) || !(right < n)) return std::nullopt;
  const double centre = scoreSum / n;
  // One common p = right / n: 30 right of 100 gives 30 ln 0.3 + 70 ln 0.7, about -61.09.
  const double null = right * std::log(right / n) + (n - right) * std::log((n - right) / n);
  const double scoreOnly = maximumLogLikelihood(cells, centre, 2);
  const double uniform = maximumLogLikelihood(cells, centre, 3);
  const double nonUniform = maximumLogLikelihood(cells, centre, 4);
  const auto nagelkerke = [n, null](double model) {
    // The divisor is the largest value the numerator can reach, at a model log-likelihood of 0;
    // for -61.09 and n = 100 it is about 0.705.
    return (1.0 - std::exp(2.0 * (null - model) / n)) / (1.0 - std::exp(2.0 * null / n));
  };

  LogisticDif result;
  result.uniformChiSquare = std::max(0.0, 2.0 * (uniform - scoreOnly));
  result.uniformP = chiSquareOneP(result.uniformChiSquare);
  result.nonUniformChiSquare = std::max(0.0, 2.0 * (nonUniform - uniform));
  result.nonUniformP = chiSquareOneP(result.nonUniformChiSquare);
  result.deltaR2 = nagelkerke(nonUniform) - nagelkerke(scoreOnly);
  // Two degrees of freedom: the upper tail is exp(-x / 2).
  const bool significant = std::exp(-(result.uniformChiSquare + result.nonUniformChiSquare) / 2.0) < 0.05;
  // Both conditions are needed: statistics summing to 10.63 give p of about 0.005, yet a deltaR2
  // of 0.018 leaves the class at a.
  if (significant && result.deltaR2 >= 0.035) {
    result.differenceClass = result.deltaR2 >= 0.070 ? DifferenceClass::c : DifferenceClass::b;
  }
  return result;
}

}  // namespace marlowen
