/*
 * Compares the groups of one project by building kernel weights over the display grid and handing
 * them with the responses to compareGroups. A failure of either step comes back as a text for the
 * user.
 */
#include "analysis/group_analysis.h"

#include "analysis/kernel_analysis.h"
#include "project/problem_texts.h"
#include "stats/kernel_weights.h"

namespace marlowen {

std::string compareProjectGroupsOn(const ProjectItems& items, std::span<const float> testScores,
                                   std::span<const float> grid, float smoothing, const ResponseSource& responses,
                                   const GroupAssignment& groups, const ComparisonSettings& settings,
                                   const std::string& dataName, GroupComparison& comparison) {
  KernelWeights kernel;
  // A refused grid returns before compareGroups runs, which leaves `comparison` as the caller
  // passed it.
  if (!buildKernelWeights(smoothing, grid, static_cast<std::uint32_t>(testScores.size()), kernel)) {
    return outermostValuesProblem();
  }
  const DataStatus status = compareGroups(items, testScores, grid, kernel, responses, groups, settings, comparison);
  return status == DataStatus::ok ? std::string() : dataProblemText(status, dataName);
}

}  // namespace marlowen
