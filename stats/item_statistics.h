#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "project/project_items.h"
#include "project/response_data.h"

// Classical item analysis: how hard each item is, how well it separates the
// examinees, how each option was chosen and how reliable the test score is.
namespace marlowen {

// The examinees who gave one answer: an option's code, or no option's code.
struct AnswerStatistics {
  std::uint64_t count = 0;
  double proportion = 0.0;              // of all examinees
  std::optional<double> meanCriterion;  // none when nobody gave the answer
  // Pearson correlation of "gave this answer" (1 or 0) with the rest score;
  // none when either is the same for every examinee.
  std::optional<double> restCorrelation;
};

struct ItemStatistics {
  std::uint64_t answered = 0;  // examinees whose answer is one of the item's codes
  std::uint64_t omitted = 0;   // examinees whose answer matches no option
  // Of the item score over every examinee, an omitted answer scoring 0 as in
  // the test score; the standard deviation with n - 1 in the denominator.
  double mean = 0.0;
  double standardDeviation = 0.0;
  std::optional<double> proportionRight;  // multiple choice: the right answer's proportion
  // Pearson correlations of the item score with the criterion and with the
  // rest score; none when either is the same for every examinee.
  std::optional<double> itemTotal;
  std::optional<double> itemRest;
  // Cronbach's alpha of the other items; none with fewer than three items or
  // when their total does not vary.
  std::optional<double> alphaIfDeleted;
  std::vector<AnswerStatistics> options;  // in the item's option order
  AnswerStatistics omittedAnswers;
};

// The test score: the sum of the item scores of an examinee.
struct TestStatistics {
  std::uint64_t examinees = 0;
  std::size_t items = 0;
  double mean = 0.0;
  double standardDeviation = 0.0;      // n - 1 in the denominator
  std::optional<double> alpha;         // none with fewer than two items or a constant test score
  std::optional<double> standardError; // of measurement: standard deviation x sqrt(1 - alpha)
};

struct ItemAnalysis {
  std::vector<ItemStatistics> items;  // in project order
  TestStatistics test;
};

// What an item is correlated with besides the criterion.
enum class RestScore {
  criterionMinusItem,  // the criterion is the computed test score: take the item's own score out
  criterion,           // the criterion was given from outside: it is the rest score as it is
};

// Reads `responses` once, front to back, in blocks, and computes the item
// analysis of `items` with `criterion` (one score per examinee, in data order)
// as the criterion. An answer byte equal to an option's code gives the item
// that option's weight (several options sharing the code add their weights,
// and each of them counts the examinee); any other byte is omitted and scores
// 0. Sums run in double precision over deviations from the criterion's mean,
// so ten million examinees lose nothing to rounding. Holds a few sums per
// item and option code, never the answers. Requires one criterion value per
// examinee and one answer per item. Returns how the reading ended; `result`
// is complete only when it is ok.
DataStatus analyseItems(const ResponseSource& responses, const ProjectItems& items,
                        std::span<const float> criterion, RestScore rest, ItemAnalysis& result);

}  // namespace marlowen
