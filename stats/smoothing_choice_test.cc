#include "stats/smoothing_choice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "project/project_file.h"
#include "stats/probability_floor.h"
#include "stats/rank_scores.h"
#include "stats/scoring.h"
#include "tests/support/binned_answers.h"
#include "tests/support/synthetic_project.h"

namespace marlowen {
namespace {

ProjectRecords recordsOf(const testing::ProjectPlan& plan) {
  std::istringstream in(testing::projectBytes(plan));
  ProjectRecords records;
  EXPECT_TRUE(readProject(in, records).ok());
  return records;
}

// The criterion the long way: for every examinee and every answer that
// matches an option, count the answers again without that examinee, smooth
// every option's shares at the examinee's display value and rescale them
// across the item's options.
double bruteForceCriterion(const ProjectItems& items, const std::string& answers,
                           const std::vector<std::uint8_t>& bins, const KernelWeights& kernel) {
  const std::size_t examinees = bins.size();
  const std::size_t itemCount = items.size();
  double criterion = 0.0;
  for (std::size_t e = 0; e < examinees; ++e) {
    const int b = bins[e];
    for (std::size_t i = 0; i < itemCount; ++i) {
      const char answer = answers[e * itemCount + i];
      const ItemView& item = items[i];
      double mine = 0.0, all = 0.0;
      bool matches = false;
      for (const QVOptions& option : item.options) {
        double smoothed = 0.0;
        for (int k = kernel.first[b]; k <= kernel.last[b]; ++k) {
          double size = 0.0, chosen = 0.0;
          for (std::size_t other = 0; other < examinees; ++other) {
            if (other == e || bins[other] != k) continue;
            ++size;
            if (answers[other * itemCount + i] == option.code) ++chosen;
          }
          smoothed += kernel.at(b, k) * (size == 0.0 ? 0.0 : chosen / size);
        }
        all += smoothed;
        if (option.code == answer) {
          mine += smoothed;
          matches = true;
        }
      }
      if (!matches) continue;
      const double probability = all > 0.0 ? mine / all : 0.0;
      criterion += std::log(std::max(probability, probabilityFloor));
    }
  }
  return criterion;
}

TEST(SmoothingChoice, LeaveOneOutEqualsTheLongWay) {
  // Three items: plain codes, a code two options share, and a scale item;
  // answers include bytes that match no option. One examinee sits alone in
  // the lowest bin, so taking it out empties the bin.
  testing::ProjectPlan plan;
  plan.items = {testing::multipleChoiceItem(3, 1), testing::multipleChoiceItem(3, 0), testing::scaleItem(2)};
  plan.items[1].options[2].code = plan.items[1].options[0].code;
  const ProjectRecords records = recordsOf(plan);
  const ProjectItems items(records.items, records.options);

  const int examinees = 40;
  std::mt19937 random(11);
  const std::string codes[] = {"012?", "012", "ab*"};
  std::string answers;
  std::vector<float> normalScores;
  for (int e = 0; e < examinees; ++e) {
    for (const std::string& itemCodes : codes) answers.push_back(itemCodes[random() % itemCodes.size()]);
    normalScores.push_back(e == 0 ? -1.6f : -1.0f + 2.5f * static_cast<float>(random() % 1000) / 1000.0f);
  }
  const std::vector<float> theta = {-1.5f, -1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 1.5f};
  const std::vector<std::uint8_t> bins = binExaminees(theta, normalScores);
  ASSERT_EQ(std::count(bins.begin(), bins.end(), 0), 1);
  AnswerCounts counts;
  ASSERT_EQ(countAnswers(ResponseBytes(answers, examinees, 3), items, bins, 7, counts), DataStatus::ok);

  for (const float h : {0.05f, 0.3f, 1.2f}) {
    KernelWeights kernel;
    ASSERT_TRUE(buildKernelWeights(h, theta, examinees, kernel));
    const double expected = bruteForceCriterion(items, answers, bins, kernel);
    EXPECT_NEAR(leaveOneOutCriterion(items, counts, kernel), expected, 1e-9 * std::fabs(expected)) << h;
  }
}

// Data drawn from the known curves of the synthetic examinees, ranked and
// binned as the run does, on the default grid of 51 display values.
SmoothingChoice suggestionFor(int examinees) {
  const testing::ProjectPlan plan = testing::mixedProject(16, 4, examinees, "");
  const ProjectRecords records = recordsOf(plan);
  const ProjectItems items(records.items, records.options);
  const std::string answers = testing::simulateAnswers(plan.items, examinees, 5);
  const ResponseBytes responses(answers, examinees, items.size());
  const testing::BinnedAnswers binned = testing::binAsARunDoes(responses, items);
  return chooseSmoothing(items, binned.counts, binned.theta, candidateSmoothings());
}

TEST(SmoothingChoice, SuggestionIsModerateAndFallsAsExamineesGrow) {
  std::vector<float> best;
  for (const int examinees : {300, 3000, 30000}) {
    const SmoothingChoice choice = suggestionFor(examinees);
    ASSERT_EQ(choice.candidates.size(), 30u);
    ASSERT_GE(choice.best, 0);
    EXPECT_EQ(choice.answerCount, 20u * examinees);
    best.push_back(choice.candidates[choice.best].smoothing);
  }
  EXPECT_GE(best[0], 0.2f);
  EXPECT_LE(best[0], 1.0f);
  EXPECT_GE(best[0], best[1]);
  EXPECT_GE(best[1], best[2]);
  EXPECT_GT(best[0], best[2]);
}

TEST(SmoothingChoice, CandidatesAndRuleOfThumb) {
  const std::vector<float> candidates = candidateSmoothings();
  EXPECT_EQ(candidates.front(), 0.05f);
  EXPECT_EQ(candidates[9], 0.5f);
  EXPECT_EQ(candidates.back(), 1.5f);
  EXPECT_DOUBLE_EQ(ruleOfThumbSmoothing(1), 1.06);
  EXPECT_NEAR(ruleOfThumbSmoothing(100000), 0.106, 1e-12);
}

}  // namespace
}  // namespace marlowen
