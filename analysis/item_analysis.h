#pragma once

#include <span>

#include "analysis/analysis_results.h"
#include "project/project_items.h"
#include "project/response_data.h"
#include "stats/curve_table.h"

namespace marlowen {

// What an item analysis is asked for: whether its criterion, the test
// scores, were given from outside the items (the rest score is then the
// criterion itself, the criterion minus the item otherwise), and the
// thresholds its flags are raised by.
struct ItemAnalysisRequest {
  bool givenScores = false;
  FlagThresholds thresholds;
};

// The item analysis of a project: the classical statistics of `items` over
// `responses` (one record per examinee, read once) against the criterion
// `testScores` (one per examinee, in data order), the rest score being the
// criterion itself when `givenScores` (scores from outside the items) and the
// criterion minus the item otherwise; then the flags the rules with
// `thresholds` raise, over `displayCount` display values. Returns what
// reading the responses came to; `results` is complete only with ok.
DataStatus analyseProjectItems(const ResponseSource& responses, const ProjectItems& items,
                               std::span<const float> testScores, bool givenScores, int displayCount,
                               const FlagThresholds& thresholds, ItemAnalysisResults& results);

// The item analysis of a project from the sums gathered over its answers
// (made for `items` with the test scores as the criterion, every examinee
// added) as `request` asks for it, its flags reading the option curves
// `smoothed` (one row per option, thousandths) in place of stored ones.
ItemAnalysisResults finishProjectItems(const ItemAnalysisSums& sums, const ProjectItems& items,
                                       const ItemAnalysisRequest& request, const CurveTable<int>& smoothed);

}  // namespace marlowen
