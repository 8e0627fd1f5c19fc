#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "project/project_items.h"
#include "project/response_data.h"
#include "stats/display_grid.h"
#include "stats/ranked_answers.h"
#include "stats/scoring.h"

namespace marlowen::testing {

// Answers scored, ranked and counted into bins as a run does it, on the
// run's default grid of 51 display values from -2.5 to 2.5. For targets that
// link the statistics library.
struct BinnedAnswers {
  std::vector<float> theta;
  AnswerCounts counts;
};

// Requires answers whose scores vary; records a test failure otherwise.
inline BinnedAnswers binAsARunDoes(const ResponseSource& responses, const ProjectItems& items) {
  std::vector<float> scores(static_cast<std::size_t>(responses.subjectCount()));
  EXPECT_EQ(scoreDataFile(responses, items, scores), ScoringResult::varied);
  BinnedAnswers binned{buildDisplayGrid(-2.5f, 2.5f, 51), {}};
  RankedAnswers ranked;
  EXPECT_EQ(countRankedAnswers(scores, binned.theta, responses, items, ranked), DataStatus::ok);
  binned.counts = std::move(ranked.counts);
  return binned;
}

}  // namespace marlowen::testing
