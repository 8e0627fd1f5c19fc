/*
 * Ranks the examinees first, because the display bins come from the normal scores that ranking
 * yields, then counts the answers per bin in one read.
 */
#include "stats/ranked_answers.h"

#include "stats/rank_scores.h"

namespace marlowen {

DataStatus countRankedAnswers(std::span<const float> scores, std::span<const float> grid,
                              const ResponseSource& responses, const ProjectItems& items, RankedAnswers& result,
                              const PartRecordConsumer& alongside) {
  // rankScores raises tied scores in place, so it works on a copy.
  result.tieBrokenScores.assign(scores.begin(), scores.end());
  result.scoreOrder.assign(scores.size(), 0);
  result.normalScores.assign(scores.size(), 0.0f);
  rankScores(result.tieBrokenScores, result.scoreOrder, result.normalScores, result.scoreQuantiles);
  return countAnswers(responses, items, binExaminees(grid, result.normalScores), static_cast<int>(grid.size()),
                      result.counts, alongside);
}

}  // namespace marlowen
