#pragma once

#include <span>
#include <string>

#include "analysis/analysis_results.h"
#include "project/project_items.h"
#include "project/response_data.h"

namespace marlowen {

// The group comparison of a project, which analyses nothing else: builds the
// kernel weights for the examinees of `testScores` (one per examinee, in data
// order) with the smoothing parameter `smoothing` over the display grid
// `grid`, as the kernel analysis does, and compares `groups` on them
// (compareGroups) with `settings`, reading `responses` to `items`. Returns
// an empty text, or the failure in the words of the run's error notice: a
// grid the kernel weights refuse, or responses that cannot be read in full
// (named `dataName`). `comparison` is complete only with an empty text.
std::string compareProjectGroupsOn(const ProjectItems& items, std::span<const float> testScores,
                                   std::span<const float> grid, float smoothing, const ResponseSource& responses,
                                   const GroupAssignment& groups, const ComparisonSettings& settings,
                                   const std::string& dataName, GroupComparison& comparison);

}  // namespace marlowen
