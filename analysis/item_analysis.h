#pragma once

#include <span>

#include "analysis/analysis_results.h"
#include "project/project_items.h"
#include "project/response_data.h"

namespace marlowen {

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

}  // namespace marlowen
