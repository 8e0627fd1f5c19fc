#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/analysis_options.h"
#include "app/project_set.h"
#include "app/run_interface.h"
#include "app/run_step.h"
#include "result_files/group_tables.h"

namespace marlowen {

// What a run comparing groups is asked for.
struct GroupComparisonRequest {
  std::string groupFile;                 // empty: the project's base name + "-groups.csv"
  std::optional<std::string> reference;  // empty: the largest group
  int replicates = 200;                  // bootstrap replicates; below 2 none
  std::uint64_t seed = 1;
  bool purify = true;                    // ignored with input scores, which cannot be taken apart by item
};

// The group comparison's tables of a project: base name +
// "-groups-items.csv", "-groups-curves.csv", "-groups-options.csv" and
// "-groups-settings.csv".
std::string groupItemsFilePath(const ProjectSet& project);
std::string groupCurvesFilePath(const ProjectSet& project);
std::string groupOptionsFilePath(const ProjectSet& project);
std::string groupSettingsFilePath(const ProjectSet& project);

// The tables a group comparison of `project` writes, in the order it writes them.
std::vector<std::string> groupComparisonFiles(const ProjectSet& project);

// The scale a comparison of the project with `header` runs on: an analysed
// project's own smoothing and display values (as its header stores them), so
// that the groups' curves stand on the same scale as the project's; a
// project without results takes the run's. The monotone option and the
// score source are not stored in a project and always come from the run.
GroupTableSettings comparisonScale(const QVScale& header, const AnalysisSettings& settings);

// Compares the groups of a set-up project and analyses nothing: reads the
// group file of `request` (readGroups, with the examinee count of the
// project's scores), builds the kernel weights as the analysis does, runs
// compareGroups on comparisonScale's display values with its smoothing and
// monotone option, writes groupItemsCsv to groupItemsFilePath,
// groupCurvesCsv to groupCurvesFilePath, groupOptionsCsv to
// groupOptionsFilePath, groupSettingsCsv to groupSettingsFilePath and
// groupSummaryText to `out`. The project file and its result files are
// untouched. A group file that is missing or cannot be compared, a reference
// group it does not name, a grid the kernel weights refuse, data that cannot
// be read in full and a table that cannot be written (each is written in
// full or not at all) get an error notice,
// which ends the run. The progress runs from 30 on entry through 40 and 70
// to 100.
Step compareProjectGroups(RunInterface& ui, const AnalysisSettings& settings, ProjectSet& project,
                          const GroupComparisonRequest& request, std::ostream& out);

}  // namespace marlowen
