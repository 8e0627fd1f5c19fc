#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_results.h"
#include "analysis/item_names.h"
#include "project/project_items.h"

namespace marlowen {

// The class of a Mantel-Haenszel result as the tables print it: "A", or "B"
// or "C" followed by "-" when the item favours the reference group (delta
// below 0) and "+" when it favours the focal group.
std::string differenceClassText(const MantelHaenszel& result);

// The class of Mantel's test with the standardized mean difference as the
// tables print it: "AA", or "BB" or "CC" followed by "-" when the item is
// harder for the focal group (the difference below 0) and "+" otherwise.
std::string orderedClassText(const OrderedDifference& result);

// The class of the logistic regression as the tables print it: "A", "B" or "C".
std::string logisticClassText(const LogisticDif& result);

// The area class of `row` as the tables print it: empty without the areas'
// tests, "A", or "B" or "C" followed by the signed area's direction ("-":
// harder for the focal group, "+": easier) when the signed area reaches
// that class, and by nothing when only the unsigned area does (the curves
// cross).
std::string areaClassText(const ItemDifference& row);

// The rules behind the flags and classes, in a few lines for the summary.
std::string groupRulesText();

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

// BASE-groups-items.csv: a header row, then one row per item and focal group
// in the order of `comparison.differences`: item (from 1), item_name,
// item_label (as `labels` show them),
// focal_group, reference_group, focal_n, reference_n, signed_area,
// unsigned_area, signed_area_se, unsigned_area_se, signed_area_p,
// unsigned_area_p, area_class (areaClassText), mh_alpha, mh_delta,
// mh_delta_se, mh_class, lr_uniform_chisq, lr_uniform_p,
// lr_nonuniform_chisq, lr_nonuniform_p, lr_delta_r2, lr_class ("A", "B" or
// "C"), mantel_chisq, mantel_p, smd, smd_effect, smd_class
// (orderedClassText), left_out_of_matching ("yes" when the matching score
// left the item out, else empty). Standard errors, p values and the area class are
// empty without replicates; the cells of a check the item does not get (by
// its type) or where it is not defined are empty.
std::string groupItemsCsv(const ShownLabels& labels, const GroupAssignment& groups,
                          int reference, const GroupComparison& comparison);

// BASE-groups-curves.csv: a header row, then per item (from 1) and group (in
// name order) one row per display value of `grid`: item, group,
// display_value, expected_score (the group's expected item score there),
// the reals in their shortest exact text; item_name and item_label follow
// the item's number.
std::string groupCurvesCsv(const ProjectItems& items, const ShownLabels& labels, const GroupAssignment& groups,
                           std::span<const float> grid, const GroupComparison& comparison);

// BASE-groups-options.csv: a header row, then per item, option (both from 1)
// and group (in name order) one row per display value of `grid`: item,
// option, group, display_value, probability (the group's smoothed option
// curve there, as a proportion); item_name and item_label follow the item's
// number.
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
