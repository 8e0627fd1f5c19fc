#include "stats/item_statistics.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace marlowen {
namespace {

// A variance got as a difference of sums is taken for zero when it is this
// small next to the sums it came from: rounding leaves a trace where a score
// is the same for every examinee.
constexpr double varianceTolerance = 1e-10;

// What the examinees who gave one answer code to one item add up to.
struct AnswerSums {
  std::uint64_t count = 0;
  double criterion = 0.0;  // sum of the criterion's deviations from its mean
  double test = 0.0;       // sum of the test score's deviations from the first examinee's
};

// Per item, its distinct option codes numbered from slot 1 (slot 0 gathers
// the answers that are no option's code), and what each answer byte earns.
struct AnswerSlots {
  std::size_t stride = 1;                // slots per item
  std::vector<std::uint8_t> slot;        // [item * 256 + byte]
  std::vector<double> answerWeight;      // [item * 256 + byte]: the item score of the answer
  std::vector<double> slotWeight;        // [item * stride + slot]
};

AnswerSlots answerSlots(const ProjectItems& items) {
  const std::size_t itemCount = items.size();
  AnswerSlots table;
  table.slot.assign(itemCount * 256, 0);
  table.answerWeight.assign(itemCount * 256, 0.0);
  for (std::size_t item = 0; item < itemCount; ++item) {
    // Float weights added as the scoring adds them, then held in double.
    std::vector<float> sum(256, 0.0f);
    std::uint8_t next = 1;
    for (const QVOptions& option : items[item].options) {
      const auto code = static_cast<unsigned char>(option.code);
      sum[code] += option.weight;
      if (table.slot[item * 256 + code] == 0) table.slot[item * 256 + code] = next++;
    }
    table.stride = std::max<std::size_t>(table.stride, next);
    for (int answer = 0; answer < 256; ++answer) table.answerWeight[item * 256 + answer] = sum[answer];
  }
  table.slotWeight.assign(itemCount * table.stride, 0.0);
  for (std::size_t item = 0; item < itemCount; ++item) {
    for (int answer = 0; answer < 256; ++answer) {
      table.slotWeight[item * table.stride + table.slot[item * 256 + answer]] = table.answerWeight[item * 256 + answer];
    }
  }
  return table;
}

// Consecutive examinees mostly give an item the same answer; spreading them
// over independent copies of the sums lets their additions overlap instead
// of waiting for one another.
constexpr std::size_t lanes = 4;

// The Pearson correlation from co-moments (sums of products of deviations);
// none when either variable does not vary.
std::optional<double> correlation(double m12, double m11, double m22) {
  if (!(m11 > 0.0) || !(m22 > 0.0)) return std::nullopt;
  return std::clamp(m12 / std::sqrt(m11 * m22), -1.0, 1.0);
}

// `m` as a co-moment of one variable with itself, made 0 when it is a
// rounding trace of sums as large as `scale`.
double cleanVariance(double m, double scale) { return m <= varianceTolerance * scale ? 0.0 : m; }

double standardDeviation(double m, std::uint64_t n) {
  return n > 1 ? std::sqrt(m / static_cast<double>(n - 1)) : 0.0;
}

// Cronbach's alpha of `k` items whose variances (co-moments) add up to
// `itemSum`, their total's being `total`.
std::optional<double> cronbachAlpha(std::size_t k, double itemSum, double total) {
  if (k < 2 || !(total > 0.0)) return std::nullopt;
  const double kk = static_cast<double>(k);
  return kk / (kk - 1.0) * (1.0 - itemSum / total);
}

}  // namespace

DataStatus analyseItems(const ResponseSource& responses, const ProjectItems& items,
                        std::span<const float> criterion, RestScore rest, ItemAnalysis& result) {
  assert(responses.subjectCount() == criterion.size() && responses.itemCount() == items.size());
  const std::size_t itemCount = items.size();
  const std::uint64_t n = criterion.size();
  const double nn = static_cast<double>(n);

  // The criterion's mean first: every sum runs over deviations from it.
  double centre = 0.0;
  for (const float y : criterion) centre += y;
  if (n > 0) centre /= nn;
  double criterionSum = 0.0;
  double criterionSquares = 0.0;
  for (const float y : criterion) {
    const double d = y - centre;
    criterionSum += d;
    criterionSquares += d * d;
  }
  bool criterionVaries = false;
  if (n > 0) {
    const auto [lowest, highest] = std::minmax_element(criterion.begin(), criterion.end());
    criterionVaries = *lowest != *highest;
  }
  const double myy = criterionVaries ? criterionSquares - criterionSum * criterionSum / nn : 0.0;

  const AnswerSlots table = answerSlots(items);
  const std::size_t stride = table.stride;
  const std::size_t laneSize = itemCount * stride;
  std::vector<AnswerSums> sums(lanes * laneSize);
  // A given criterion may lie far from the test score, so the test score's
  // sums run over deviations from the first examinee's test score.
  double testShift = 0.0;
  double testSum = 0.0;
  double testSquares = 0.0;
  double testLowest = std::numeric_limits<double>::infinity();
  double testHighest = -std::numeric_limits<double>::infinity();
  const DataStatus status = responses.readRecords(
      [&](const unsigned char* records, std::size_t recordCount, std::uint64_t firstRecord) {
        for (std::size_t r = 0; r < recordCount; ++r) {
          const unsigned char* answers = records + r * itemCount;
          double test = 0.0;
          for (std::size_t item = 0; item < itemCount; ++item) test += table.answerWeight[item * 256 + answers[item]];
          testLowest = std::min(testLowest, test);
          testHighest = std::max(testHighest, test);
          const double y = criterion[firstRecord + r] - centre;
          if (firstRecord + r == 0) testShift = test;
          const double t = test - testShift;
          testSum += t;
          testSquares += t * t;
          AnswerSums* entry = sums.data() + (r % lanes) * laneSize;
          const std::uint8_t* slot = table.slot.data();
          for (std::size_t item = 0; item < itemCount; ++item, entry += stride, slot += 256) {
            AnswerSums& s = entry[slot[answers[item]]];
            ++s.count;
            s.criterion += y;
            s.test += t;
          }
        }
      });
  if (status != DataStatus::ok) return status;
  for (std::size_t lane = 1; lane < lanes; ++lane) {
    for (std::size_t k = 0; k < laneSize; ++k) {
      const AnswerSums& from = sums[lane * laneSize + k];
      sums[k].count += from.count;
      sums[k].criterion += from.criterion;
      sums[k].test += from.test;
    }
  }

  result.items.assign(itemCount, {});
  std::vector<double> itemMoments(itemCount, 0.0);
  std::vector<double> itemTestMoments(itemCount, 0.0);
  for (std::size_t item = 0; item < itemCount; ++item) {
    const ItemView& view = items[item];
    const AnswerSums* entry = &sums[item * stride];
    const double* weight = &table.slotWeight[item * stride];
    ItemStatistics& stats = result.items[item];

    double sx = 0.0, sxx = 0.0, sxy = 0.0, sxt = 0.0;
    bool constant = true;
    std::optional<double> seen;
    AnswerSums omitted;
    for (std::size_t slot = 0; slot < stride; ++slot) {
      const AnswerSums& s = entry[slot];
      if (s.count == 0) continue;
      const double w = weight[slot];
      const double c = static_cast<double>(s.count);
      sx += c * w;
      sxx += c * w * w;
      sxy += w * s.criterion;
      sxt += w * s.test;
      if (seen && *seen != w) constant = false;
      seen = w;
      if (slot != 0) {
        stats.answered += s.count;
      } else {
        omitted.count += s.count;
        omitted.criterion += s.criterion;
      }
    }
    stats.omitted = omitted.count;
    const double mxx = constant ? 0.0 : sxx - sx * sx / nn;
    const double mxy = sxy - sx * criterionSum / nn;
    itemMoments[item] = mxx;
    itemTestMoments[item] = sxt - sx * testSum / nn;
    if (n > 0) stats.mean = sx / nn;
    stats.standardDeviation = standardDeviation(mxx, n);
    stats.itemTotal = correlation(mxy, mxx, myy);
    const bool minusItem = rest == RestScore::criterionMinusItem;
    const double mrr = minusItem ? cleanVariance(myy - 2.0 * mxy + mxx, myy + mxx) : myy;
    stats.itemRest = correlation(minusItem ? mxy - mxx : mxy, mxx, mrr);

    // One answer group: `count` examinees whose criterion deviations add up
    // to `criterionSum`, each with item score `w`.
    const auto answerStatistics = [&](std::uint64_t count, double groupCriterion, double w) {
      AnswerStatistics a;
      a.count = count;
      if (n == 0) return a;
      const double c = static_cast<double>(count);
      a.proportion = c / nn;
      if (count > 0) a.meanCriterion = centre + groupCriterion / c;
      const double mii = c * static_cast<double>(n - count) / nn;
      const double miy = groupCriterion - c * criterionSum / nn;
      const double mix = c * w - c * sx / nn;
      a.restCorrelation = correlation(minusItem ? miy - mix : miy, mii, mrr);
      return a;
    };
    for (const QVOptions& option : view.options) {
      const std::uint8_t slot = table.slot[item * 256 + static_cast<unsigned char>(option.code)];
      stats.options.push_back(answerStatistics(entry[slot].count, entry[slot].criterion, weight[slot]));
    }
    stats.omittedAnswers = answerStatistics(omitted.count, omitted.criterion, 0.0);
    if (view.multipleChoice() && n > 0) {
      stats.proportionRight = stats.options[static_cast<std::size_t>(view.key())].proportion;
    }
  }

  TestStatistics& test = result.test;
  test.examinees = n;
  test.items = itemCount;
  const double mtt = n > 0 && testLowest != testHighest ? testSquares - testSum * testSum / nn : 0.0;
  if (n > 0) test.mean = testShift + testSum / nn;
  test.standardDeviation = standardDeviation(mtt, n);
  double itemMomentSum = 0.0;
  for (const double m : itemMoments) itemMomentSum += m;
  test.alpha = cronbachAlpha(itemCount, itemMomentSum, mtt);
  if (test.alpha) test.standardError = test.standardDeviation * std::sqrt(std::max(0.0, 1.0 - *test.alpha));
  if (itemCount >= 3) {
    for (std::size_t item = 0; item < itemCount; ++item) {
      const double others = cleanVariance(mtt - 2.0 * itemTestMoments[item] + itemMoments[item],
                                          mtt + itemMoments[item]);
      result.items[item].alphaIfDeleted =
          cronbachAlpha(itemCount - 1, itemMomentSum - itemMoments[item], others);
    }
  }
  return DataStatus::ok;
}

}  // namespace marlowen
