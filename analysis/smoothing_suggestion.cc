/*
 * Counts the answers by the same ranking as the kernel analysis and lets the candidates be scored
 * on those counts, without building a curve table here.
 */
#include "analysis/smoothing_suggestion.h"

#include "stats/ranked_answers.h"

namespace marlowen {

DataStatus suggestProjectSmoothing(const ProjectItems& items, std::span<const float> testScores,
                                   std::span<const float> grid, const ResponseSource& responses,
                                   SmoothingChoice& choice) {
  RankedAnswers ranked;
  const DataStatus status = countRankedAnswers(testScores, grid, responses, items, ranked);
  // If reading fails, `choice` keeps what the caller had in it.
  if (status == DataStatus::ok) choice = chooseSmoothing(items, ranked.counts, grid, candidateSmoothings());
  return status;
}

}  // namespace marlowen
