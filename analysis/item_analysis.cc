#include "analysis/item_analysis.h"

namespace marlowen {

DataStatus analyseProjectItems(const ResponseSource& responses, const ProjectItems& items,
                               std::span<const float> testScores, bool givenScores, int displayCount,
                               const FlagThresholds& thresholds, ItemAnalysisResults& results) {
  results.givenScores = givenScores;
  results.thresholds = thresholds;
  const DataStatus status = analyseItems(responses, items, testScores,
                                         givenScores ? RestScore::criterion : RestScore::criterionMinusItem,
                                         results.statistics);
  if (status == DataStatus::ok) results.flags = flagItems(results.statistics, items, displayCount, thresholds);
  return status;
}

}  // namespace marlowen
