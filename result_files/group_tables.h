#pragma once

#include <span>
#include <string>
#include <vector>

#include "analysis/analysis_results.h"
#include "analysis/group_columns.h"
#include "analysis/item_names.h"
#include "project/project_items.h"

namespace marlowen {

// The scale a comparison ran on, as the settings table states it.
struct GroupTableSettings {
  float smoothing = 0.5f;
  std::vector<float> grid;  // the display values
  bool monotoneRightAnswer = false;
  bool inputScores = false;  // the scores came from the score file
};

// BASE-groups-settings.csv: the header row "setting,value", then one row
// per setting: smoothing, display_values (their count), lower_limit and
// upper_limit (the first and last display value), monotone ("yes" or "no"),
// scores ("input" or "computed"), reference (the group's name), replicates,
// seed, purification ("on" or "off"), comparisons (how many were made) and
// left_out_of_matching (the numbers from 1 of the items the matching score
// left out, separated by blanks); reals in their shortest exact text.
std::string groupSettingsCsv(const GroupTableSettings& scale, const GroupAssignment& groups,
                             const ComparisonSettings& settings, const GroupComparison& comparison);

// BASE-groups-items.csv, BASE-groups-curves.csv and BASE-groups-options.csv:
// groupItemsTable, groupCurvesTable and groupOptionsTable as CSV (tableCsv).
std::string groupItemsCsv(const ShownLabels& labels, const GroupAssignment& groups,
                          int reference, const GroupComparison& comparison);
std::string groupCurvesCsv(const ProjectItems& items, const ShownLabels& labels, const GroupAssignment& groups,
                           std::span<const float> grid, const GroupComparison& comparison);
std::string groupOptionsCsv(const ProjectItems& items, const ShownLabels& labels, const GroupAssignment& groups,
                            std::span<const float> grid, const GroupComparison& comparison);

// What the run prints for a project: "key: value" lines (project, examinees,
// groups with their sizes, reference, strata, matching, bootstrap; group
// names in double quotes), the rules, then a
// tab-separated table with a header line of the rows either check classes
// B or C (largest unsigned area first), or a line saying none is, then an empty
// line.
std::string groupSummaryText(const std::string& projectPath, const ProjectItems& items, const GroupAssignment& groups,
                             const ComparisonSettings& settings, const GroupComparison& comparison);

}  // namespace marlowen
