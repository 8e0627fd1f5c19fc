#pragma once

#include <span>

#include "analysis/analysis_results.h"
#include "project/project_items.h"
#include "project/response_data.h"

namespace marlowen {

// The smoothing suggestion of a project, which analyses nothing: ranks and
// bins the examinees of `testScores` (one per examinee, in data order) on
// the display grid `grid` exactly as the kernel analysis would, counts the
// answers of `responses` to `items` in one pass, and scores every candidate
// of candidateSmoothings() by its leave-one-out criterion into `choice`.
// Returns what reading the responses came to; `choice` is complete only
// with ok.
DataStatus suggestProjectSmoothing(const ProjectItems& items, std::span<const float> testScores,
                                   std::span<const float> grid, const ResponseSource& responses,
                                   SmoothingChoice& choice);

}  // namespace marlowen
