/*
 * Compares each item's statistics and option curves with thresholds and lists the rules it breaks.
 * Both public flagItems overloads run the same template and differ only in where a curve comes
 * from: the option records or a table of smoothed curves. Flags come out in a fixed order of
 * rules, with options in ascending order within a rule. A statistic that is absent raises no flag.
 */
#include "stats/item_flags.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <set>

namespace marlowen {
namespace {

// Curve values are in thousandths; dividing by this makes falls and rises proportions, the unit in
// which they meet the thresholds.
constexpr double milli = 1000.0;

// The largest fall of `curve` from one display value to a higher one.
double largestFall(std::span<const std::int32_t> curve) {
  double fall = 0.0;
  std::int32_t highest = curve.empty() ? 0 : curve[0];
  for (const std::int32_t value : curve) {
    // Comparing with the highest value so far finds falls spread over several steps: 200, 500,
    // 350, 450 gives 500 - 350, so 0.15.
    highest = std::max(highest, value);
    fall = std::max(fall, static_cast<double>(highest - value));
  }
  return fall / milli;
}

// How far `curve` rises from the first display value of its upper third
// (the last third of the values, rounded up) to the highest display value.
double upperThirdRise(std::span<const std::int32_t> curve) {
  const std::size_t d = curve.size();
  if (d < 2) return 0.0;
  // Adding 2 before dividing rounds the third up: 51 values give 53 / 3 = 17, so the start is
  // index 34. With two values the start is already the last one and the rise is 0.
  const std::size_t start = d - (d + 2) / 3;
  return static_cast<double>(curve[d - 1] - curve[start]) / milli;
}

}  // namespace

// Options that share a code count once, because an examinee cannot choose between them.
int answerChoices(const ItemView& item) {
  std::set<char> codes;
  for (const QVOptions& option : item.options) codes.insert(option.code);
  return static_cast<int>(codes.size());
}

// One-sided p-value for a positive correlation, by Fisher's z transformation. For r = 0.1 and n =
// 403, z is about 0.1003 * 20 = 2.007 and the result about 0.022. A strongly negative r therefore
// gives a value near 1, not near 0.
double correlationPValue(double r, std::uint64_t n) {
  // The count is unsigned, so n - 3 would wrap round below 3, and at 3 it would leave no
  // information.
  if (n < 4) return 1.0;
  // atanh is infinite at 1 and -1, so both ends return their limits directly.
  if (r >= 1.0) return 0.0;
  if (r <= -1.0) return 1.0;
  const double z = std::atanh(r) * std::sqrt(static_cast<double>(n - 3));
  return 0.5 * std::erfc(z / std::sqrt(2.0));
}

namespace {

// The flags of flagItems, the curve of option `o` of an item being
// `curveOf(item, o)`.
template <typename CurveOf>
std::vector<std::vector<ItemFlag>> flagsWith(const ItemAnalysis& analysis, const ProjectItems& items,
                                             const FlagThresholds& thresholds, const CurveOf& curveOf) {
  assert(analysis.items.size() == items.size());
  std::vector<std::vector<ItemFlag>> flags(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemView& item = items[i];
    const ItemStatistics& stats = analysis.items[i];
    std::vector<ItemFlag>& out = flags[i];
    const bool multipleChoice = item.multipleChoice() && item.optionCount() > 0;

    if (stats.itemRest && *stats.itemRest < thresholds.weakItemRest) out.push_back({FlagRule::weak});
    // This test is independent of the one above, so an item under both thresholds gets both flags.
    if (stats.itemRest && *stats.itemRest < thresholds.reversedItemRest) out.push_back({FlagRule::reversed});
    if (multipleChoice && stats.proportionRight) {
      if (*stats.proportionRight > thresholds.easyProportion) out.push_back({FlagRule::tooEasy});
      const int choices = answerChoices(item);
      // With four distinct codes the chance level is 1 / 4, so a proportion right of exactly 0.25
      // is not flagged.
      if (choices >= thresholds.chanceMinimumAnswers && *stats.proportionRight < 1.0 / choices) {
        out.push_back({FlagRule::belowChance});
      }
    }
    // Without examinees a proportion of omitted answers says nothing about the item.
    if (analysis.test.examinees > 0 && stats.omittedAnswers.proportion > thresholds.omittedProportion) {
      out.push_back({FlagRule::manyOmitted});
    }
    if (multipleChoice) {
      const int key = item.key();
      for (int o = 0; o < item.optionCount(); ++o) {
        const AnswerStatistics& option = stats.options[static_cast<std::size_t>(o)];
        // Both tests are needed: with many examinees even a tiny correlation has a small p-value,
        // and with few a large one can arise by chance.
        if (o != key && option.restCorrelation && *option.restCorrelation > thresholds.distractorRestFloor &&
            correlationPValue(*option.restCorrelation, analysis.test.examinees) < thresholds.distractorPValue) {
          out.push_back({FlagRule::wrongOptionPositive, o});
        }
      }
      // A second loop, not a second test in the loop above, keeps the flags of one rule together.
      for (int o = 0; o < item.optionCount(); ++o) {
        if (o != key && upperThirdRise(curveOf(item, o)) > thresholds.wrongOptionRise) {
          out.push_back({FlagRule::wrongOptionRises, o});
        }
      }
      if (largestFall(curveOf(item, key)) > thresholds.rightAnswerFall) out.push_back({FlagRule::rightAnswerFalls, key});
    }
    if (analysis.test.examinees > 0) {
      // This rule covers items of every kind and includes the right option. It needs examinees, or
      // each option would count as unchosen.
      for (int o = 0; o < item.optionCount(); ++o) {
        if (stats.options[static_cast<std::size_t>(o)].count == 0) out.push_back({FlagRule::unchosenOption, o});
      }
    }
  }
  return flags;
}

}  // namespace

std::vector<std::vector<ItemFlag>> flagItems(const ItemAnalysis& analysis, const ProjectItems& items,
                                             int displayCount, const FlagThresholds& thresholds) {
  // A negative count becomes 0, which gives empty curves that neither rise nor fall. The spans
  // point into the option records, so the count must not exceed the values stored there.
  const auto d = static_cast<std::size_t>(std::max(displayCount, 0));
  return flagsWith(analysis, items, thresholds, [d](const ItemView& item, int o) {
    return std::span<const std::int32_t>(item.options[static_cast<std::size_t>(o)].curve.data(), d);
  });
}

std::vector<std::vector<ItemFlag>> flagItems(const ItemAnalysis& analysis, const ProjectItems& items,
                                             const CurveTable<int>& smoothed, const FlagThresholds& thresholds) {
  assert(smoothed.rowCount() == items.optionTotal());
  return flagsWith(analysis, items, thresholds, [&smoothed](const ItemView& item, int o) {
    // Table rows are numbered across the whole project, so the option's position within its item
    // is added to the item's first option.
    return smoothed.row(item.firstOption + static_cast<std::size_t>(o));
  });
}

}  // namespace marlowen
