#include "stats/item_statistics.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace marlowen {
namespace {

// A variance got as a difference of sums is taken for zero when it is this
// small next to the sums it came from: rounding leaves a trace where a score
// is the same for every examinee.
constexpr double varianceTolerance = 1e-10;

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

// The criterion's sums over deviations from its mean.
struct CriterionMoments {
  double sum = 0.0;      // of the deviations: rounding keeps it from being exactly 0
  double moment = 0.0;   // co-moment with itself; 0 when the criterion does not vary
};

CriterionMoments criterionMoments(std::span<const float> criterion, double centre) {
  const double nn = static_cast<double>(criterion.size());
  double squares = 0.0;
  CriterionMoments m;
  for (const float y : criterion) {
    const double d = y - centre;
    m.sum += d;
    squares += d * d;
  }
  if (criterion.empty()) return m;
  const auto [lowest, highest] = std::minmax_element(criterion.begin(), criterion.end());
  if (*lowest != *highest) m.moment = squares - m.sum * m.sum / nn;
  return m;
}

}  // namespace

ItemAnalysisSums::ItemAnalysisSums(const ProjectItems& items, std::span<const float> criterion, int parts)
    : criterion_(criterion), itemCount_(items.size()) {
  assert(parts >= 1);
  for (const float y : criterion) centre_ += y;
  if (!criterion.empty()) centre_ /= static_cast<double>(criterion.size());

  slot_.assign(itemCount_ * 256, 0);
  answerWeight_.assign(itemCount_ * 256, 0.0);
  for (std::size_t item = 0; item < itemCount_; ++item) {
    // Float weights added as the scoring adds them, then held in double.
    std::vector<float> sum(256, 0.0f);
    std::uint8_t next = 1;
    for (const QVOptions& option : items[item].options) {
      const auto code = static_cast<unsigned char>(option.code);
      sum[code] += option.weight;
      if (slot_[item * 256 + code] == 0) slot_[item * 256 + code] = next++;
    }
    stride_ = std::max<std::size_t>(stride_, next);
    for (int answer = 0; answer < 256; ++answer) answerWeight_[item * 256 + answer] = sum[answer];
  }
  slotWeight_.assign(itemCount_ * stride_, 0.0);
  for (std::size_t item = 0; item < itemCount_; ++item) {
    for (int answer = 0; answer < 256; ++answer) {
      slotWeight_[item * stride_ + slot_[item * 256 + answer]] = answerWeight_[item * 256 + answer];
    }
  }
  parts_.resize(static_cast<std::size_t>(parts));
  for (Part& part : parts_) part.answers.assign(lanes * itemCount_ * stride_, {});
}

void ItemAnalysisSums::add(int partIndex, const unsigned char* records, std::size_t recordCount,
                           std::uint64_t firstRecord) {
  Part& part = parts_[static_cast<std::size_t>(partIndex)];
  const std::size_t laneSize = itemCount_ * stride_;
  // The part's running sums are kept here while the block lasts: parts
  // added at the same time would otherwise keep stealing one another's
  // cache line.
  double testShift = part.testShift;
  double testSum = part.testSum;
  double testSquares = part.testSquares;
  double testLowest = part.testLowest;
  double testHighest = part.testHighest;
  // The test scores of `lanes` examinees at a time: each is added up item
  // after item as the scoring adds it, the examinees side by side so that
  // their additions overlap.
  std::array<double, lanes> tests{};
  for (std::size_t r = 0; r < recordCount; ++r) {
    const unsigned char* answers = records + r * itemCount_;
    if (r % lanes == 0) {
      const std::size_t group = std::min(lanes, recordCount - r);
      tests.fill(0.0);
      if (group == lanes) {
        for (std::size_t item = 0; item < itemCount_; ++item) {
          const double* weight = &answerWeight_[item * 256];
          for (std::size_t k = 0; k < lanes; ++k) tests[k] += weight[answers[k * itemCount_ + item]];
        }
      } else {
        for (std::size_t k = 0; k < group; ++k) {
          for (std::size_t item = 0; item < itemCount_; ++item) {
            tests[k] += answerWeight_[item * 256 + answers[k * itemCount_ + item]];
          }
        }
      }
    }
    const double test = tests[r % lanes];
    if (part.examinees + r == 0) {
      testShift = test;
      testLowest = test;
      testHighest = test;
    }
    testLowest = std::min(testLowest, test);
    testHighest = std::max(testHighest, test);
    const double y = criterion_[firstRecord + r] - centre_;
    const double t = test - testShift;
    testSum += t;
    testSquares += t * t;
    AnswerSums* entry = part.answers.data() + (r % lanes) * laneSize;
    const std::uint8_t* slot = slot_.data();
    for (std::size_t item = 0; item < itemCount_; ++item, entry += stride_, slot += 256) {
      AnswerSums& s = entry[slot[answers[item]]];
      ++s.count;
      s.criterion += y;
      s.test += t;
    }
  }
  part.examinees += recordCount;
  part.testShift = testShift;
  part.testSum = testSum;
  part.testSquares = testSquares;
  part.testLowest = testLowest;
  part.testHighest = testHighest;
}

ItemAnalysis ItemAnalysisSums::finish(const ProjectItems& items, RestScore rest) const {
  assert(items.size() == itemCount_);
  const std::size_t itemCount = itemCount_;
  const std::size_t stride = stride_;
  const std::uint64_t n = criterion_.size();
  const double nn = static_cast<double>(n);
  const double centre = centre_;
  const CriterionMoments criterionSums = criterionMoments(criterion_, centre);
  const double criterionSum = criterionSums.sum;
  const double myy = criterionSums.moment;

  // The parts' sums added up over deviations from the first part's shift:
  // a part whose shift lies `d` above it adds d to each of its examinees'
  // deviations, d^2 + 2 d t to their squares.
  const std::size_t laneSize = itemCount * stride;
  std::vector<AnswerSums> sums(laneSize);
  double testShift = 0.0;
  double testSum = 0.0;
  double testSquares = 0.0;
  double testLowest = 0.0;
  double testHighest = 0.0;
  bool first = true;
  for (const Part& part : parts_) {
    if (part.examinees == 0) continue;
    if (first) {
      testShift = part.testShift;
      testLowest = part.testLowest;
      testHighest = part.testHighest;
      first = false;
    }
    const double d = part.testShift - testShift;
    const double count = static_cast<double>(part.examinees);
    testSum += part.testSum + count * d;
    testSquares += part.testSquares + 2.0 * d * part.testSum + count * d * d;
    testLowest = std::min(testLowest, part.testLowest);
    testHighest = std::max(testHighest, part.testHighest);
    for (std::size_t lane = 0; lane < lanes; ++lane) {
      for (std::size_t k = 0; k < laneSize; ++k) {
        const AnswerSums& from = part.answers[lane * laneSize + k];
        sums[k].count += from.count;
        sums[k].criterion += from.criterion;
        sums[k].test += from.test + static_cast<double>(from.count) * d;
      }
    }
  }

  ItemAnalysis result;
  result.items.assign(itemCount, {});
  std::vector<double> itemMoments(itemCount, 0.0);
  std::vector<double> itemTestMoments(itemCount, 0.0);
  for (std::size_t item = 0; item < itemCount; ++item) {
    const ItemView& view = items[item];
    const AnswerSums* entry = &sums[item * stride];
    const double* weight = &slotWeight_[item * stride];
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
      const std::uint8_t slot = slot_[item * 256 + static_cast<unsigned char>(option.code)];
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
  return result;
}

DataStatus analyseItems(const ResponseSource& responses, const ProjectItems& items,
                        std::span<const float> criterion, RestScore rest, ItemAnalysis& result) {
  assert(responses.subjectCount() == criterion.size() && responses.itemCount() == items.size());
  ItemAnalysisSums sums(items, criterion, responses.partCount());
  const DataStatus status = responses.readRecordsInParts(
      [&sums](int part, const unsigned char* records, std::size_t recordCount, std::uint64_t firstRecord) {
        sums.add(part, records, recordCount, firstRecord);
      });
  if (status != DataStatus::ok) return status;
  result = sums.finish(items, rest);
  return DataStatus::ok;
}

}  // namespace marlowen
