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

// The sums of the item analysis of `items` with `criterion` (one score per
// examinee, in data order) as the criterion, gathered while the answers are
// read for another purpose as well: each part of the examinees read at the
// same time (see readRecordsInParts) adds to sums of its own, and finish
// adds the parts up. An answer byte equal to an option's code gives the item
// that option's weight (several options sharing the code add their weights,
// and each of them counts the examinee); any other byte is omitted and scores
// 0. Sums run in double precision over deviations from the criterion's mean
// and, for the test score, from the test score of each part's first
// examinee, so ten million examinees lose nothing to rounding. Holds a few
// sums per part, item and option code, never the answers; refers to
// `criterion`, which must outlive it.
class ItemAnalysisSums {
 public:
  // Requires `parts` at least 1.
  ItemAnalysisSums(const ProjectItems& items, std::span<const float> criterion, int parts);

  // Adds `recordCount` records of part `part` (below the parts given), one
  // answer per item each, the first being examinee `firstRecord`. Calls for
  // different parts may run at the same time; every examinee must be added
  // once, in any part.
  void add(int part, const unsigned char* records, std::size_t recordCount, std::uint64_t firstRecord);

  // The item analysis of every examinee added, with `rest` as the rest
  // score. Requires the items the sums were made for and every examinee of
  // the criterion added.
  ItemAnalysis finish(const ProjectItems& items, RestScore rest) const;

 private:
  // What the examinees who gave one answer code to one item add up to.
  struct AnswerSums {
    std::uint64_t count = 0;
    double criterion = 0.0;  // sum of the criterion's deviations from its mean
    double test = 0.0;       // sum of the test score's deviations from the part's shift
  };

  // What one part's examinees add up to.
  struct Part {
    std::vector<AnswerSums> answers;  // [lane * items * stride + item * stride + slot]
    std::uint64_t examinees = 0;
    double testShift = 0.0;           // the test score of the first examinee added to the part
    double testSum = 0.0;             // of the deviations from testShift
    double testSquares = 0.0;
    double testLowest = 0.0;
    double testHighest = 0.0;
  };

  std::span<const float> criterion_;
  double centre_ = 0.0;                // the criterion's mean
  std::size_t itemCount_ = 0;
  std::size_t stride_ = 1;             // slots per item: 0 for no option's code, then the distinct codes
  std::vector<std::uint8_t> slot_;     // [item * 256 + byte]
  std::vector<double> answerWeight_;   // [item * 256 + byte]: the item score of the answer
  std::vector<double> slotWeight_;     // [item * stride + slot]
  std::vector<Part> parts_;
};

// Reads `responses` once (its parts at the same time, see
// readRecordsInParts) and computes the item analysis of `items` with
// `criterion` as ItemAnalysisSums gathers and finishes it. Requires one
// criterion value per examinee and one answer per item. Returns how the
// reading ended; `result` is complete only when it is ok.
DataStatus analyseItems(const ResponseSource& responses, const ProjectItems& items,
                        std::span<const float> criterion, RestScore rest, ItemAnalysis& result);

}  // namespace marlowen
