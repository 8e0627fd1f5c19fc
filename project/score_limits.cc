/*
 * Works out how far an item's score can reach and tests whether a score stays within the limit for
 * thousandths.
 */
#include "project/score_limits.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>

namespace marlowen {

ScoreRange itemScoreRange(const ItemView& item) {
  ScoreRange range;
  std::map<char, double> byCode;
  for (const QVOptions& option : item.options) {
    assert(std::isfinite(option.weight));
    byCode[option.code] += option.weight;
    // Single weights count beside the sums: weights 3 and -1 on one code sum to 2, yet the range
    // is -1 to 3.
    range.lowest = std::min<double>(range.lowest, option.weight);
    range.highest = std::max<double>(range.highest, option.weight);
  }
  for (const auto& [code, sum] : byCode) {
    range.lowest = std::min(range.lowest, sum);
    range.highest = std::max(range.highest, sum);
  }
  return range;
}

bool scoreWithinLimits(double score) {
  return std::isfinite(score) && std::fabs(score) <= largestScoreValue;
}

}  // namespace marlowen
