#pragma once

#include <span>
#include <string>
#include <string_view>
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

// The group comparison read back from its tables: what the writers above
// take, so that a table read back and written again is the same.
struct GroupTables {
  GroupTableSettings scale;    // the display values are the curves table's
  GroupAssignment groups;      // the groups' names and sizes; not each examinee's group
  ComparisonSettings settings;
  GroupComparison comparison;  // without the strata, which only the summary states
  ShownLabels labels;          // the items' names and labels; the options' are not in the tables
};

// The readers of the four tables, by their columns' names (readCsvColumns;
// other columns are left out), each refusing a table that does not fit with
// "NAME line N does not fit the project" or, as stated, what is missing;
// each returns the refusal, empty when the table was read. `name` is the
// file's, for the messages. They read into `tables` in this order, each
// checking the table against what the ones before gave:
// readGroupCurvesCsv: the groups' names (in the first item's order), the
// display values, the items' names and labels and every group's expected
// item scores, for every item of `items`, group and display value.
std::string readGroupCurvesCsv(std::string_view text, const std::string& name, const ProjectItems& items,
                               GroupTables& tables);
// readGroupSettingsCsv: the settings, with the reference among the groups;
// a setting that is not there is refused with "NAME has no setting "X"".
std::string readGroupSettingsCsv(std::string_view text, const std::string& name, const ProjectItems& items,
                                 GroupTables& tables);
// readGroupItemsCsv: every row's checks, and the groups' sizes.
std::string readGroupItemsCsv(std::string_view text, const std::string& name, const ProjectItems& items,
                              GroupTables& tables);
// readGroupOptionsCsv: every group's option curves, for every option of
// `items`, group and display value.
std::string readGroupOptionsCsv(std::string_view text, const std::string& name, const ProjectItems& items,
                                GroupTables& tables);

// What the run prints for a project: "key: value" lines (project, examinees,
// groups with their sizes, reference, strata, matching, bootstrap; group
// names in double quotes), the rules, then a
// tab-separated table with a header line of the rows either check classes
// B or C (largest unsigned area first), or a line saying none is, then an empty
// line.
std::string groupSummaryText(const std::string& projectPath, const ProjectItems& items, const GroupAssignment& groups,
                             const ComparisonSettings& settings, const GroupComparison& comparison);

}  // namespace marlowen
