#include "stats/trait_estimate.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "stats/probability_floor.h"

namespace marlowen {

namespace {

// The points and weights of 5-point Gauss-Legendre quadrature on [0, 1].
constexpr double gaussPoints[] = {0.0469100770306680, 0.2307653449471585, 0.5, 0.7692346550528415,
                                  0.9530899229693320};
constexpr double gaussWeights[] = {0.1184634425280945, 0.2393143352496832, 0.2844444444444444,
                                   0.2393143352496832, 0.1184634425280945};

// The Fritsch-Carlson slopes of the monotone cubic Hermite spline through
// `values` at unit steps, into `slopes` (as many): the mean of the two
// neighbouring secants, 0 at a local extremum or where the values are flat,
// cut back where the spline would overshoot.
void monotoneSlopes(std::span<const double> values, std::span<double> slopes) {
  const std::size_t n = values.size();
  slopes[0] = values[1] - values[0];
  slopes[n - 1] = values[n - 1] - values[n - 2];
  for (std::size_t k = 1; k + 1 < n; ++k) {
    const double before = values[k] - values[k - 1], after = values[k + 1] - values[k];
    slopes[k] = before * after > 0.0 ? (before + after) / 2.0 : 0.0;
  }
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const double secant = values[k + 1] - values[k];
    if (secant == 0.0) {
      slopes[k] = slopes[k + 1] = 0.0;
      continue;
    }
    const double alpha = slopes[k] / secant, beta = slopes[k + 1] / secant;
    const double size = alpha * alpha + beta * beta;
    if (size > 9.0) {
      const double tau = 3.0 / std::sqrt(size);
      slopes[k] = tau * alpha * secant;
      slopes[k + 1] = tau * beta * secant;
    }
  }
}

// The cubic of one step of a Hermite spline, over s from 0 to 1:
// c0 + c1 s + c2 s^2 + c3 s^3, from the values and slopes at both ends.
struct StepCubic {
  double c0, c1, c2, c3;

  StepCubic(double y0, double m0, double y1, double m1)
      : c0(y0), c1(m0), c2(3.0 * (y1 - y0) - 2.0 * m0 - m1), c3(2.0 * (y0 - y1) + m0 + m1) {}
  double value(double s) const { return c0 + s * (c1 + s * (c2 + s * c3)); }
  double slope(double s) const { return c1 + s * (2.0 * c2 + s * 3.0 * c3); }
  double curvature(double s) const { return 2.0 * c2 + 6.0 * c3 * s; }
};

// Where on the grid `t` lies: the step from display value `step` to the
// next, and the share `s` of the way.
struct GridPlace {
  std::size_t step;
  double s;
};

GridPlace placeOnGrid(std::span<const float> theta, double t) {
  const double spacing = (static_cast<double>(theta.back()) - theta.front()) / static_cast<double>(theta.size() - 1);
  const double position = std::clamp((t - theta.front()) / spacing, 0.0, static_cast<double>(theta.size() - 1));
  const auto step = std::min(static_cast<std::size_t>(position), theta.size() - 2);
  return {step, position - static_cast<double>(step)};
}

// The sum over the answered items of `answers` of their rows into `values`
// and their slopes into `slopes` (displayCount each); false when no answer
// matches an option.
bool sumAnswered(const AnswerLogLikelihoods& table, const unsigned char* answers, double* values, double* slopes) {
  const int d = table.displayCount();
  std::fill(values, values + d, 0.0);
  std::fill(slopes, slopes + d, 0.0);
  bool counted = false;
  for (std::size_t i = 0; i < table.itemCount(); ++i) {
    const double* row = table.row(i, answers[i]);
    if (row == nullptr) continue;
    counted = true;
    const double* rowSlopes = table.slopes(i, answers[i]);
    for (int k = 0; k < d; ++k) {
      values[k] += row[k];
      slopes[k] += rowSlopes[k];
    }
  }
  return counted;
}

// Where the spline through `values` with `slopes` is highest: a display
// value, or a point inside a step where its slope falls through 0. The
// first of equal maxima counts.
GridPlace highestPoint(const double* values, const double* slopes, int d) {
  GridPlace best{0, 0.0};
  double highest = values[0];
  for (int k = 0; k + 1 < d; ++k) {
    const StepCubic cubic(values[k], slopes[k], values[k + 1], slopes[k + 1]);
    // The slope c1 + 2 c2 s + 3 c3 s^2 vanishes at its roots; a maximum
    // where it changes from rising to falling.
    const double a = 3.0 * cubic.c3, b = 2.0 * cubic.c2, c = cubic.c1;
    double roots[2];
    int rootCount = 0;
    if (a == 0.0) {
      if (b != 0.0) roots[rootCount++] = -c / b;
    } else {
      const double discriminant = b * b - 4.0 * a * c;
      if (discriminant >= 0.0) {
        // The form that loses no digits when b dominates.
        const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
        roots[rootCount++] = q / a;
        if (q != 0.0) roots[rootCount++] = c / q;
      }
    }
    for (int r = 0; r < rootCount; ++r) {
      const double s = roots[r];
      if (!(s > 0.0 && s < 1.0) || cubic.curvature(s) >= 0.0) continue;
      const double value = cubic.value(s);
      if (value > highest) {
        highest = value;
        best = {static_cast<std::size_t>(k), s};
      }
    }
    if (values[k + 1] > highest) {
      highest = values[k + 1];
      best = {static_cast<std::size_t>(k + 1), 0.0};
    }
  }
  return best;
}

double gridValue(std::span<const float> theta, GridPlace place) {
  if (place.s == 0.0) return theta[place.step];
  return theta[place.step] + place.s * (static_cast<double>(theta[place.step + 1]) - theta[place.step]);
}

// The information at `place` of the answered items of `answers`.
double informationAt(const AnswerLogLikelihoods& table, const unsigned char* answers, GridPlace place,
                     double spacing) {
  const std::size_t d = static_cast<std::size_t>(table.displayCount());
  const std::size_t k = std::min(place.step, d - 2);
  const double s = place.step == k ? place.s : 1.0;
  double information = 0.0;
  for (std::size_t i = 0; i < table.itemCount(); ++i) {
    if (table.row(i, answers[i]) == nullptr) continue;
    for (std::size_t r = table.firstRow(i); r < table.firstRow(i + 1); ++r) {
      const double* values = table.rowAt(r);
      const double* slopes = table.slopesAt(r);
      const StepCubic cubic(values[k], slopes[k], values[k + 1], slopes[k + 1]);
      const double logSlope = cubic.slope(s) / spacing;
      information += std::exp(cubic.value(s)) * logSlope * logSlope;
    }
  }
  return information;
}

// The posterior mean and standard deviation of the trait under the spline
// through `values` with `slopes` as log-likelihood and a standard normal
// prior, over the display range.
TraitEstimate posteriorOf(const double* values, const double* slopes, std::span<const float> theta) {
  const int d = static_cast<int>(theta.size());
  const double highest = *std::max_element(values, values + d);
  double mass = 0.0, first = 0.0, second = 0.0;
  for (int k = 0; k + 1 < d; ++k) {
    const StepCubic cubic(values[k], slopes[k], values[k + 1], slopes[k + 1]);
    const double from = theta[k], width = static_cast<double>(theta[k + 1]) - theta[k];
    for (int g = 0; g < 5; ++g) {
      const double t = from + gaussPoints[g] * width;
      // Relative to the likelihood's top, which keeps the exponent in range.
      const double weight = gaussWeights[g] * width * std::exp(cubic.value(gaussPoints[g]) - highest - t * t / 2.0);
      mass += weight;
      first += weight * t;
      second += weight * t * t;
    }
  }
  TraitEstimate estimate;
  estimate.trait = first / mass;
  estimate.standardError = std::sqrt(std::max(second / mass - estimate.trait * estimate.trait, 0.0));
  return estimate;
}

}  // namespace

AnswerLogLikelihoods::AnswerLogLikelihoods(const ProjectItems& items, const CurveTable<int>& smoothed)
    : displayCount_(smoothed.displayCount()), itemCount_(items.size()), rowOf_(items.size() * 256, 0) {
  assert(smoothed.rowCount() == items.optionTotal());
  const std::size_t d = static_cast<std::size_t>(displayCount_);
  std::vector<double> probability(d);
  std::uint32_t rowCount = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    firstRow_.push_back(rowCount);
    const ItemView& item = items[i];
    for (int j = 0; j < item.optionCount(); ++j) {
      const auto code = static_cast<unsigned char>(item.options[j].code);
      std::uint32_t& index = rowOf_[i * 256 + code];
      if (index != 0) continue;  // an earlier option with this code made the row
      std::fill(probability.begin(), probability.end(), 0.0);
      for (int other = j; other < item.optionCount(); ++other) {
        if (static_cast<unsigned char>(item.options[other].code) != code) continue;
        const std::span<const int> curve = smoothed.row(item.firstOption + other);
        for (std::size_t k = 0; k < d; ++k) probability[k] += curve[k] / 1000.0;
      }
      for (std::size_t k = 0; k < d; ++k) rows_.push_back(std::log(std::max(probability[k], probabilityFloor)));
      slopes_.resize(rows_.size());
      if (d >= 2) {
        monotoneSlopes(std::span<const double>(rows_).last(d), std::span<double>(slopes_).last(d));
      }
      index = ++rowCount;
    }
  }
  firstRow_.push_back(rowCount);
}

TraitEstimate estimateTrait(const AnswerLogLikelihoods& table, const unsigned char* answers,
                            std::span<const float> theta, std::span<double> work, TraitMethod method) {
  const int d = table.displayCount();
  const auto size = static_cast<std::size_t>(d);
  assert(d >= 3 && theta.size() == size && work.size() >= size);
  std::vector<double> ownWork;
  if (work.size() < 2 * size) {
    ownWork.resize(2 * size);
    work = ownWork;
  }
  double* values = work.data();
  double* slopes = work.data() + d;
  TraitEstimate estimate;
  if (!sumAnswered(table, answers, values, slopes)) return estimate;

  const GridPlace top = highestPoint(values, slopes, d);
  const TraitMaximum maximum = top.s > 0.0 || (top.step > 0 && top.step + 1 < size) ? TraitMaximum::inside
                               : top.step == 0                                     ? TraitMaximum::lower
                                                                                   : TraitMaximum::upper;
  if (method == TraitMethod::expectedPosterior) {
    estimate = posteriorOf(values, slopes, theta);
  } else {
    estimate.trait = gridValue(theta, top);
    if (maximum == TraitMaximum::inside) {
      const double spacing = (static_cast<double>(theta.back()) - theta.front()) / (d - 1);
      const double information = informationAt(table, answers, top, spacing);
      if (information > 0.0) estimate.standardError = 1.0 / std::sqrt(information);
    }
  }
  estimate.maximum = maximum;
  return estimate;
}

double answeredInformation(const AnswerLogLikelihoods& table, const unsigned char* answers,
                           std::span<const float> theta, double t) {
  assert(theta.size() == static_cast<std::size_t>(table.displayCount()) && theta.size() >= 2);
  const double spacing = (static_cast<double>(theta.back()) - theta.front()) / static_cast<double>(theta.size() - 1);
  return informationAt(table, answers, placeOnGrid(theta, t), spacing);
}

std::vector<double> expectedScoreCurve(const ProjectItems& items, const CurveTable<int>& smoothed) {
  const int d = smoothed.displayCount();
  std::vector<double> expected(d, 0.0);
  for (const ItemView& item : items) {
    for (int j = 0; j < item.optionCount(); ++j) {
      const double weight = item.options[j].weight;
      if (weight == 0.0) continue;
      const std::span<const int> curve = smoothed.row(item.firstOption + j);
      for (int k = 0; k < d; ++k) expected[k] += weight * curve[k] / 1000.0;
    }
  }
  return expected;
}

double interpolateOnGrid(std::span<const float> theta, std::span<const double> values, double x) {
  assert(!theta.empty() && theta.size() == values.size());
  if (!(x > theta.front())) return values.front();
  if (!(x < theta.back())) return values.back();
  const std::size_t high = static_cast<std::size_t>(std::upper_bound(theta.begin(), theta.end(), x) - theta.begin());
  const std::size_t low = high - 1;
  const double t = (x - theta[low]) / (static_cast<double>(theta[high]) - theta[low]);
  return values[low] + t * (values[high] - values[low]);
}

DataStatus estimateExamineeTraits(const ResponseSource& responses, const ProjectItems& items,
                                  const CurveTable<int>& smoothed, std::span<const float> theta,
                                  const ExamineeTraitConsumer& consume, TraitMethod method) {
  assert(responses.itemCount() == items.size());
  const AnswerLogLikelihoods table(items, smoothed);
  const std::vector<double> expected = expectedScoreCurve(items, smoothed);
  std::vector<double> work(2 * theta.size());
  return responses.readRecords([&](const unsigned char* records, std::size_t recordCount, std::uint64_t firstRecord) {
    for (std::size_t r = 0; r < recordCount; ++r) {
      ExamineeTrait trait;
      trait.estimate = estimateTrait(table, records + r * items.size(), theta, work, method);
      if (trait.estimate.maximum != TraitMaximum::none) {
        trait.expectedScore = interpolateOnGrid(theta, expected, trait.estimate.trait);
      }
      consume(firstRecord + r, trait);
    }
  });
}

}  // namespace marlowen
