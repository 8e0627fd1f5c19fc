#pragma once

#include <span>
#include <string>

#include "groups/group_assignment.h"
#include "groups/group_comparison.h"
#include "project/project_items.h"
#include "reports/project_text.h"

namespace marlowen {

// The class of a Mantel-Haenszel result as the tables print it: "A", or "B"
// or "C" followed by "-" when the item favours the reference group (delta
// below 0) and "+" when it favours the focal group.
std::string differenceClassText(const MantelHaenszel& result);

// The rules behind the flags and classes, in a few lines for the summary.
std::string groupRulesText();

// BASE-groups-items.csv: a header row, then one row per item and focal group
// in the order of `comparison.differences`: item (from 1), item_name,
// item_label (as `labels` show them),
// focal_group, reference_group, focal_n, reference_n, signed_area,
// unsigned_area, signed_area_se, unsigned_area_se, area_flag ("yes" or
// empty), mh_alpha, mh_delta, mh_delta_se, mh_class. Standard errors are
// empty without a bootstrap, the Mantel-Haenszel cells for items that are not
// multiple choice or where the odds ratio is not defined.
std::string groupItemsCsv(const ProjectItems& items, const ShownLabels& labels, const GroupAssignment& groups,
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

// What the run prints for a project: "key: value" lines (project, examinees,
// groups with their sizes, reference, strata, bootstrap; group names in
// double quotes), the rules, then a
// tab-separated table with a header line of the rows flagged by either check
// (largest unsigned area first), or a line saying none is, then an empty
// line.
std::string groupSummaryText(const std::string& projectPath, const ProjectItems& items, const GroupAssignment& groups,
                             const ComparisonSettings& settings, const GroupComparison& comparison);

}  // namespace marlowen
