/*
 * Computes a project's classical item statistics and then raises the flags from them, either by
 * reading the responses or from sums already gathered. Both ways choose the rest score by the same
 * rule and record the thresholds and the kind of criterion with the results.
 */
#include "analysis/item_analysis.h"

namespace marlowen {
namespace {

RestScore restScoreOf(bool givenScores) {
  // Scores given from outside do not contain the item, so there is nothing to subtract.
  return givenScores ? RestScore::criterion : RestScore::criterionMinusItem;
}

}  // namespace

DataStatus analyseProjectItems(const ResponseSource& responses, const ProjectItems& items,
                               std::span<const float> testScores, bool givenScores, int displayCount,
                               const FlagThresholds& thresholds, ItemAnalysisResults& results) {
  results.givenScores = givenScores;
  results.thresholds = thresholds;
  const DataStatus status = analyseItems(responses, items, testScores, restScoreOf(givenScores), results.statistics);
  // After a failed read the flags stay as the caller passed them.
  if (status == DataStatus::ok) results.flags = flagItems(results.statistics, items, displayCount, thresholds);
  return status;
}

ItemAnalysisResults finishProjectItems(const ItemAnalysisSums& sums, const ProjectItems& items,
                                       const ItemAnalysisRequest& request, const CurveTable<int>& smoothed) {
  ItemAnalysisResults results;
  results.givenScores = request.givenScores;
  results.thresholds = request.thresholds;
  results.statistics = sums.finish(items, restScoreOf(request.givenScores));
  results.flags = flagItems(results.statistics, items, smoothed, request.thresholds);
  return results;
}

}  // namespace marlowen
