#include "app/group_comparison_run.h"

#include <fstream>

#include "app/project_analysis.h"
#include "app/project_labels.h"
#include "app/project_setup.h"
#include "groups/group_comparison.h"
#include "project/companion_files.h"
#include "project/problem_texts.h"
#include "project/project_items.h"
#include "reports/group_tables.h"
#include "reports/text_file.h"
#include "stats/kernel_weights.h"

namespace marlowen {

std::string groupItemsFilePath(const ProjectSet& project) { return project.companionPath("-groups-items.csv"); }
std::string groupCurvesFilePath(const ProjectSet& project) { return project.companionPath("-groups-curves.csv"); }
std::string groupOptionsFilePath(const ProjectSet& project) { return project.companionPath("-groups-options.csv"); }

std::vector<std::string> groupComparisonFiles(const ProjectSet& project) {
  return {groupItemsFilePath(project), groupCurvesFilePath(project), groupOptionsFilePath(project)};
}

Step compareProjectGroups(RunInterface& ui, const RunSettings& settings, ProjectSet& project,
                          const GroupComparisonRequest& request, std::ostream& out) {
  const std::string groupPath = request.groupFile.empty() ? project.companionPath("-groups.csv") : request.groupFile;
  std::ifstream in(groupPath, std::ios::binary);
  if (!in.is_open()) {
    return failWith(ui, "Unable to open group file " + groupPath +
                            (request.groupFile.empty() ? "; name one with --groups" : ""));
  }
  const auto records = readCompanionRecords(in);
  if (!records) return failWith(ui, "Group file " + groupPath + " ends inside a quoted field");
  const GroupReading reading = readGroups(*records, project.scores.size());
  if (!reading.problem.empty()) return failWith(ui, "Group file " + groupPath + " " + reading.problem);
  const GroupAssignment& groups = reading.groups;
  const std::optional<int> reference = referenceGroup(groups, request.reference);
  if (!reference) {
    return failWith(ui, "Group file " + groupPath + " names no group \"" + *request.reference + "\"; the groups are " +
                            groupList(groups));
  }

  const std::vector<float>& grid = settings.normalDisplayValues;
  KernelWeights kernel;
  if (!buildKernelWeights(settings.options.smoothing, grid, static_cast<std::uint32_t>(project.scores.size()),
                          kernel)) {
    return failWith(ui, outermostValuesProblem());
  }
  ui.setProgress(40);
  const ProjectItems items(project.records.items, project.records.options);
  const ComparisonSettings comparisonSettings{*reference, request.replicates, request.seed,
                                              settings.options.monotoneRightAnswer};
  GroupComparison comparison;
  if (const DataStatus status = compareGroups(items, project.scores, grid, kernel, projectResponses(ui, project),
                                              groups, comparisonSettings, comparison);
      status != DataStatus::ok) {
    return failWith(ui, dataProblemText(status, project.dataPath));
  }
  ui.setProgress(70);
  const ShownLabels labels = projectLabels(project);
  for (const auto& [path, text] :
       {std::pair{groupItemsFilePath(project), groupItemsCsv(items, labels, groups, *reference, comparison)},
        std::pair{groupCurvesFilePath(project), groupCurvesCsv(items, labels, groups, grid, comparison)},
        std::pair{groupOptionsFilePath(project), groupOptionsCsv(items, labels, groups, grid, comparison)}}) {
    if (!writeTextFile(path, text)) return failWith(ui, "Unable to write file " + path);
  }
  out << groupSummaryText(project.projectPath, items, groups, comparisonSettings, comparison) << std::flush;
  ui.setProgress(100);
  return Step::goOn;
}

}  // namespace marlowen
