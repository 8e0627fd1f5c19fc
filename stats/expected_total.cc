/*
 * Combines option curves and weights into item scores, a total, its variance, its slope and the
 * density of the total, then derives the mean and standard deviation. The item loop must finish
 * before the slopes are taken, as they need complete totals. The density is first built without
 * its constant factor and then scaled to unit area. The moments rely on that scaling and do not
 * divide by the area again.
 */
#include "stats/expected_total.h"

#include <cassert>
#include <cmath>

#include "stats/slope_pair.h"

namespace marlowen {

ExpectedTotal computeExpectedTotal(const ProjectItems& items, const CurveTable<int>& smoothed,
                                   std::span<const float> theta) {
  const int d = static_cast<int>(theta.size());
  assert(d >= 3 && smoothed.displayCount() == d && smoothed.rowCount() == items.optionTotal());
  ExpectedTotal out{CurveTable<float>(items.size(), d), std::vector<int>(d),
                    std::vector<std::int64_t>(d), std::vector<float>(d), std::vector<float>(d)};

  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemView& item = items[i];
    const std::span<float> itemScores = out.itemScores.row(i);
    for (int k = 0; k < d; ++k) {
      float score = 0.0f;
      float square = 0.0f;
      for (int j = 0; j < item.optionCount(); ++j) {
        const double a = item.options[j].weight;
        // Options of weight zero add nothing to either sum, so their curves are not read.
        if (a == 0.0) continue;
        const double p = smoothed.row(item.firstOption + j)[k] / 1000.0;
        score = static_cast<float>(score + a * p);
        square = static_cast<float>(square + a * a * p);
      }
      itemScores[k] = score;
      // The cast drops the fraction after every item, not once at the end, so the result depends
      // on item-by-item accumulation.
      out.total[k] = static_cast<int>(out.total[k] + 1000.0 * score);
      // The variance of an item is the mean of the squared weights minus the squared mean score,
      // here in thousandths and truncated per item like the total.
      out.variance[k] = static_cast<std::int64_t>(
          static_cast<double>(out.variance[k]) +
          1000.0 * (static_cast<double>(square) - static_cast<double>(score) * score));
    }
  }

  for (int k = 0; k < d; ++k) {
    const auto [low, high] = slopePair(k, d);
    const int rise = out.total[high] - out.total[low];
    const double run = static_cast<double>(theta[high]) - theta[low];
    out.slope[k] = static_cast<float>(rise / run);
    // This is the change in theta per score point, the inverse of the slope in score units: a rise
    // of 400 thousandths over a run of 2 gives 1000 * 2 / 400 = 5. Multiplying the normal curve by
    // it moves the density from theta to the score axis.
    const float stretch = static_cast<float>(1000.0 * run / rise);
    const double t = theta[k];
    out.density[k] = static_cast<float>(std::exp(-t * t / 2.0) * stretch);
  }
  double area = 0.0;
  for (int k = 0; k + 1 < d; ++k) {
    // The divisor 2000 joins the 2 of the trapezoid rule with the 1000 that turns thousandths into
    // score points.
    area += (out.total[k + 1] - out.total[k]) *
            (static_cast<double>(out.density[k]) + out.density[k + 1]) / 2000.0;
  }
  const float unit = static_cast<float>(area);
  for (float& value : out.density) value = value / unit;

  for (int k = 2; k < d; ++k) {
    if (out.total[k - 2] >= out.total[k]) out.monotone = false;
  }
  return out;
}

ExpectedScoreMoments computeExpectedScoreMoments(std::span<const int> total,
                                                 std::span<const float> density) {
  const std::size_t d = total.size();
  assert(density.size() == d);
  ExpectedScoreMoments moments;
  std::vector<float>& scoreValues = moments.scoreValues;
  scoreValues.resize(d);
  for (std::size_t k = 0; k < d; ++k) scoreValues[k] = static_cast<float>(total[k] / 1000.0);
  double first = 0.0;
  double second = 0.0;
  for (std::size_t k = 1; k < d; ++k) {
    const double x0 = scoreValues[k - 1];
    const double x1 = scoreValues[k];
    const double g0 = density[k - 1];
    const double g1 = density[k];
    // The trapezoids use the actual distance between neighbouring scores, which need not be equal.
    // With fewer than two values the loop does not run and both moments stay 0.
    first += 0.5 * (x0 * g0 + x1 * g1) * (x1 - x0);
    second += 0.5 * (x0 * x0 * g0 + x1 * x1 * g1) * (x1 - x0);
  }
  moments.mean = static_cast<float>(first);
  const float secondMoment = static_cast<float>(second);
  moments.standardDeviation = static_cast<float>(
      std::sqrt(static_cast<double>(secondMoment) - static_cast<double>(moments.mean) * moments.mean));
  return moments;
}

}  // namespace marlowen
