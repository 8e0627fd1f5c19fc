#include "stats/trait_estimate.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "stats/probability_floor.h"

namespace marlowen {

AnswerLogLikelihoods::AnswerLogLikelihoods(const ProjectItems& items, const CurveTable<int>& smoothed)
    : displayCount_(smoothed.displayCount()), itemCount_(items.size()), rowOf_(items.size() * 256, 0) {
  assert(smoothed.rowCount() == items.optionTotal());
  const std::size_t d = static_cast<std::size_t>(displayCount_);
  std::vector<double> probability(d);
  std::uint32_t rowCount = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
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
      index = ++rowCount;
    }
  }
}

TraitEstimate estimateTrait(const AnswerLogLikelihoods& table, const unsigned char* answers,
                            std::span<const float> theta, std::span<double> work) {
  const int d = table.displayCount();
  assert(d >= 3 && theta.size() == static_cast<std::size_t>(d) && work.size() == theta.size());
  double* logLikelihood = work.data();
  std::fill(logLikelihood, logLikelihood + d, 0.0);
  bool counted = false;
  for (std::size_t i = 0; i < table.itemCount(); ++i) {
    const double* row = table.row(i, answers[i]);
    if (row == nullptr) continue;
    counted = true;
    for (int k = 0; k < d; ++k) logLikelihood[k] += row[k];
  }
  TraitEstimate estimate;
  if (!counted) return estimate;

  const int top = static_cast<int>(std::max_element(logLikelihood, logLikelihood + d) - logLikelihood);
  if (top == 0 || top == d - 1) {
    estimate.maximum = top == 0 ? TraitMaximum::lower : TraitMaximum::upper;
    estimate.trait = theta[top];
    return estimate;
  }
  // The parabola y0 + d1 (x - x0) + a (x - x0)(x - x1) through the three points.
  const double x0 = theta[top - 1], x1 = theta[top], x2 = theta[top + 1];
  const double y0 = logLikelihood[top - 1], y1 = logLikelihood[top], y2 = logLikelihood[top + 1];
  const double d1 = (y1 - y0) / (x1 - x0);
  const double d2 = (y2 - y1) / (x2 - x1);
  const double a = (d2 - d1) / (x2 - x0);
  estimate.maximum = TraitMaximum::inside;
  if (a < 0.0) {
    estimate.trait = std::clamp((x0 + x1) / 2.0 - d1 / (2.0 * a), x0, x2);
    estimate.standardError = 1.0 / std::sqrt(-2.0 * a);
  } else {
    estimate.trait = x1;  // no curvature: the three values are equal
  }
  return estimate;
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
                                  const ExamineeTraitConsumer& consume) {
  assert(responses.itemCount() == items.size());
  const AnswerLogLikelihoods table(items, smoothed);
  const std::vector<double> expected = expectedScoreCurve(items, smoothed);
  std::vector<double> work(theta.size());
  return responses.readRecords([&](const unsigned char* records, std::size_t recordCount, std::uint64_t firstRecord) {
    for (std::size_t r = 0; r < recordCount; ++r) {
      ExamineeTrait trait;
      trait.estimate = estimateTrait(table, records + r * items.size(), theta, work);
      if (trait.estimate.maximum != TraitMaximum::none) {
        trait.expectedScore = interpolateOnGrid(theta, expected, trait.estimate.trait);
      }
      consume(firstRecord + r, trait);
    }
  });
}

}  // namespace marlowen
