#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "project/project_items.h"
#include "project/response_data.h"
#include "stats/answer_counts.h"
#include "stats/rank_scores.h"
#include "stats/scoring.h"

namespace marlowen::testing {

// Answers scored, ranked and counted into bins as a run does it, on the
// default grid of 51 display values from -2.5 to 2.5. For targets that link
// the statistics library.
struct BinnedAnswers {
  std::vector<float> theta;
  AnswerCounts counts;
};

// Requires answers whose scores vary; records a test failure otherwise.
inline BinnedAnswers binAsARunDoes(const ResponseSource& responses, const ProjectItems& items) {
  const auto examinees = static_cast<std::size_t>(responses.subjectCount());
  std::vector<float> scores(examinees);
  EXPECT_EQ(scoreDataFile(responses, items, scores), ScoringResult::varied);
  std::vector<int> order(examinees);
  std::vector<float> normalScores(examinees);
  std::array<float, 5> quantiles{};
  rankScores(scores, order, normalScores, quantiles);
  BinnedAnswers binned;
  for (int k = 0; k <= 50; ++k) binned.theta.push_back(static_cast<float>(-2.5 + 0.1 * k));
  EXPECT_EQ(countAnswers(responses, items, binExaminees(binned.theta, normalScores), 51, binned.counts),
            DataStatus::ok);
  return binned;
}

}  // namespace marlowen::testing
