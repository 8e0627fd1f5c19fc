#pragma once

#include <array>
#include <span>
#include <vector>

#include "project/project_items.h"
#include "project/response_data.h"
#include "stats/answer_counts.h"

namespace marlowen {

// A project's examinees ranked, placed on the display grid and their answers
// counted per display bin: what the analysis, the smoothing suggestion and
// the examinee file start from.
struct RankedAnswers {
  std::vector<float> tieBrokenScores;  // by examinee: the scores with ties broken
  std::vector<int> scoreOrder;         // examinee indices by ascending tie-broken score
  std::vector<float> normalScores;     // by examinee
  std::array<float, 5> scoreQuantiles{};  // tie-broken scores at 5, 25, 50, 75 and 95 percent
  AnswerCounts counts;                 // per display bin, as countAnswers counts them
};

// Ranks `scores` (by examinee, at least 2; only read) as rankScores does,
// bins every examinee's normal score on `grid` (the display values, at
// least 2, increasing) and counts the answers of `responses` (one record per
// score, one answer per item of `items`) per bin in one pass, handing every
// record to `alongside` too when it is given (see countAnswers).
// Returns how the reading ended; `result.counts` is complete only when it is
// ok, the ranking always.
DataStatus countRankedAnswers(std::span<const float> scores, std::span<const float> grid,
                              const ResponseSource& responses, const ProjectItems& items, RankedAnswers& result,
                              const PartRecordConsumer& alongside = {});

}  // namespace marlowen
