/*
 * Compares the examinee groups of one project and writes the result as a set of tables and a
 * printed summary. The group file is read and checked before any computing, then the scale is
 * chosen, the comparison run, and the tables committed together. Each failure returns at once
 * through a notice and leaves the progress where it stood; the batch run sets it back to 0.
 */
#include "app/group_comparison_run.h"

#include <fstream>

#include "analysis/group_analysis.h"
#include "app/project_labels.h"
#include "app/project_setup.h"
#include "project/companion_files.h"
#include "project/file_set.h"
#include "project/problem_texts.h"
#include "project/project_items.h"
#include "result_files/group_tables.h"

namespace marlowen {

std::string groupItemsFilePath(const ProjectSet& project) { return project.companionPath("-groups-items.csv"); }
std::string groupCurvesFilePath(const ProjectSet& project) { return project.companionPath("-groups-curves.csv"); }
std::string groupOptionsFilePath(const ProjectSet& project) { return project.companionPath("-groups-options.csv"); }
std::string groupSettingsFilePath(const ProjectSet& project) { return project.companionPath("-groups-settings.csv"); }

std::vector<std::string> groupComparisonFiles(const ProjectSet& project) {
  return {groupItemsFilePath(project), groupCurvesFilePath(project), groupOptionsFilePath(project),
          groupSettingsFilePath(project)};
}

// Starts from the run's settings and overrides only smoothing and grid when the header holds
// results. With a displayCount of 51 the grid becomes normalPoints[0] to [50], so displayCount
// must not exceed the size of normalPoints.
GroupTableSettings comparisonScale(const QVScale& header, const AnalysisSettings& settings) {
  GroupTableSettings scale{settings.options.smoothing, settings.normalDisplayValues,
                           settings.options.monotoneRightAnswer, settings.options.inputScores};
  if (header.resultsPresent) {
    scale.smoothing = header.smoothing;
    scale.grid.assign(header.normalPoints.begin(), header.normalPoints.begin() + header.displayCount);
  }
  return scale;
}

Step compareProjectGroups(RunInterface& ui, const AnalysisSettings& settings, ProjectSet& project,
                          const GroupComparisonRequest& request, std::ostream& out) {
  // A file named in the request wins over the project's own; the hint about --groups is added only
  // when the default name was tried.
  const std::string groupPath = request.groupFile.empty() ? project.companionPath("-groups.csv") : request.groupFile;
  std::ifstream in(groupPath, std::ios::binary);
  if (!in.is_open()) {
    return failWith(ui, "Unable to open group file " + groupPath +
                            (request.groupFile.empty() ? "; name one with --groups" : ""));
  }
  // No records at all means an unclosed quote, which is told apart from records that parse but do
  // not suit the project.
  const auto records = readCompanionRecords(in);
  if (!records) return failWith(ui, "Group file " + groupPath + " ends inside a quoted field");
  const GroupReading reading = readGroups(*records, project.scores.size());
  if (!reading.problem.empty()) return failWith(ui, "Group file " + groupPath + " " + reading.problem);
  // This refers into `reading`, which has to live as long as the groups are used.
  const GroupAssignment& groups = reading.groups;
  const std::optional<int> reference = referenceGroup(groups, request.reference);
  // The notice dereferences request.reference, so this branch relies on referenceGroup failing
  // only for a name that was asked for.
  if (!reference) {
    return failWith(ui, "Group file " + groupPath + " names no group \"" + *request.reference + "\"; the groups are " +
                            groupList(groups));
  }

  const GroupTableSettings scale = comparisonScale(project.records.header, settings);
  const std::vector<float>& grid = scale.grid;
  ui.setProgress(40);
  const ProjectItems items(project.records.items, project.records.options);
  // The settings table and the summary receive this same object, so they are given purification as
  // applied: a request for it with input scores arrives there as false.
  const ComparisonSettings comparisonSettings{*reference, request.replicates, request.seed, scale.monotoneRightAnswer,
                                              request.purify && !scale.inputScores};
  GroupComparison comparison;
  // An empty text means success, and `comparison` is read only after this test.
  if (std::string problem =
          compareProjectGroupsOn(items, project.scores, grid, scale.smoothing, projectResponses(ui, project), groups,
                                 comparisonSettings, project.dataPath, comparison);
      !problem.empty()) {
    return failWith(ui, problem);
  }
  ui.setProgress(70);
  // The three tables are one comparison: they change together or not at all.
  const ShownLabels labels = projectLabels(project);
  // The set holds four files, the settings table included. All their texts are built before the
  // first write, and a failed write returns without reaching the commit.
  FileSet set;
  for (const auto& [path, text] :
       {std::pair{groupItemsFilePath(project), groupItemsCsv(labels, groups, *reference, comparison)},
        std::pair{groupCurvesFilePath(project), groupCurvesCsv(items, labels, groups, grid, comparison)},
        std::pair{groupOptionsFilePath(project), groupOptionsCsv(items, labels, groups, grid, comparison)},
        std::pair{groupSettingsFilePath(project), groupSettingsCsv(scale, groups, comparisonSettings, comparison)}}) {
    if (!set.write(path, text)) return failWith(ui, "Unable to write file " + path + "\n" + set.failure());
  }
  // The failure belongs to the set as a whole, so the items table stands for it in the notice and
  // the cause follows on the next line.
  if (!set.commit(fileSetJournalOf(project.projectPath))) {
    return failWith(ui, "Unable to write file " + groupItemsFilePath(project) + "\n" + set.failure());
  }
  // Printed after the commit, so a summary is not shown for tables that failed to be put in place.
  out << groupSummaryText(project.projectPath, items, groups, comparisonSettings, comparison) << std::flush;
  ui.setProgress(100);
  return Step::goOn;
}

}  // namespace marlowen
