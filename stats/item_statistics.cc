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

// What the examinees who gave one answer byte to one item add up to.
struct AnswerSums {
  std::uint64_t count = 0;
  double criterion = 0.0;  // sum of the criterion's deviations from its mean
  double test = 0.0;       // sum of the test score's deviations from the first examinee's
};

// Per item and answer byte, the item score it earns and whether any option
// has it as its code.
struct AnswerScores {
  std::vector<double> weight;         // [item * 256 + byte]
  std::vector<unsigned char> isCode;  // [item * 256 + byte]
};

AnswerScores answerScores(const ProjectItems& items) {
  AnswerScores table{std::vector<double>(items.size() * 256, 0.0),
                     std::vector<unsigned char>(items.size() * 256, 0)};
  for (std::size_t item = 0; item < items.size(); ++item) {
    // Float weights added as the scoring adds them, then held in double.
    std::vector<float> sum(256, 0.0f);
    for (const QVOptions& option : items[item].options) {
      const auto code = static_cast<unsigned char>(option.code);
      sum[code] += option.weight;
      table.isCode[item * 256 + code] = 1;
    }
    for (int answer = 0; answer < 256; ++answer) table.weight[item * 256 + answer] = sum[answer];
  }
  return table;
}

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

  const AnswerScores scores = answerScores(items);
  std::vector<AnswerSums> sums(itemCount * 256);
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
          for (std::size_t item = 0; item < itemCount; ++item) test += scores.weight[item * 256 + answers[item]];
          testLowest = std::min(testLowest, test);
          testHighest = std::max(testHighest, test);
          const double y = criterion[firstRecord + r] - centre;
          if (firstRecord + r == 0) testShift = test;
          const double t = test - testShift;
          testSum += t;
          testSquares += t * t;
          AnswerSums* entry = sums.data();
          for (std::size_t item = 0; item < itemCount; ++item, entry += 256) {
            AnswerSums& s = entry[answers[item]];
            ++s.count;
            s.criterion += y;
            s.test += t;
          }
        }
      });
  if (status != DataStatus::ok) return status;

  result.items.assign(itemCount, {});
  std::vector<double> itemMoments(itemCount, 0.0);
  std::vector<double> itemTestMoments(itemCount, 0.0);
  for (std::size_t item = 0; item < itemCount; ++item) {
    const ItemView& view = items[item];
    const AnswerSums* entry = &sums[item * 256];
    const double* weight = &scores.weight[item * 256];
    const unsigned char* isCode = &scores.isCode[item * 256];
    ItemStatistics& stats = result.items[item];

    double sx = 0.0, sxx = 0.0, sxy = 0.0, sxt = 0.0;
    bool constant = true;
    std::optional<double> seen;
    AnswerSums omitted;
    for (int answer = 0; answer < 256; ++answer) {
      const AnswerSums& s = entry[answer];
      if (s.count == 0) continue;
      const double w = weight[answer];
      const double c = static_cast<double>(s.count);
      sx += c * w;
      sxx += c * w * w;
      sxy += w * s.criterion;
      sxt += w * s.test;
      if (seen && *seen != w) constant = false;
      seen = w;
      if (isCode[answer]) {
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
      const auto code = static_cast<unsigned char>(option.code);
      stats.options.push_back(answerStatistics(entry[code].count, entry[code].criterion, weight[code]));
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
