#pragma once

#include <span>
#include <string>

#include "analysis/analysis_results.h"
#include "analysis/item_names.h"
#include "analysis/results_table.h"
#include "project/project_items.h"

// The group comparison as tables of named columns and its classes in words:
// the one description of its results that the result files print and the
// library hands to Python and R.
namespace marlowen {

// The class of a Mantel-Haenszel result as the tables print it: "A", or "B"
// or "C" followed by "-" when the item favours the reference group (delta
// below 0) and "+" when it favours the focal group.
std::string differenceClassText(const MantelHaenszel& result);

// The class of Mantel's test with the standardized mean difference as the
// tables print it: "AA", or "BB" or "CC" followed by "-" when the item is
// harder for the focal group (the difference below 0) and "+" otherwise.
std::string orderedClassText(const OrderedDifference& result);

// The area class of `row` as the tables print it: empty without the areas'
// tests, "A", or "B" or "C" followed by the signed area's direction ("-":
// harder for the focal group, "+": easier) when the signed area reaches
// that class, and by nothing when only the unsigned area does (the curves
// cross).
std::string areaClassText(const ItemDifference& row);

// The class of the logistic regression as the tables print it: "A", "B" or
// "C".
std::string logisticClassText(const LogisticDif& result);

// The rules behind the flags and classes, in a few lines for the summary.
std::string groupRulesText();

// The comparison's items table: one row per item and focal group in the
// order of `comparison.differences`: item (from 1), item_name, item_label
// (as `labels` show them), focal_group, reference_group, focal_n,
// reference_n, signed_area, unsigned_area, signed_area_se, unsigned_area_se,
// signed_area_p, unsigned_area_p, area_class (areaClassText), mh_alpha,
// mh_delta, mh_delta_se, mh_class, lr_uniform_chisq, lr_uniform_p,
// lr_nonuniform_chisq, lr_nonuniform_p, lr_delta_r2, lr_class ("A", "B" or
// "C"), mantel_chisq, mantel_p, smd, smd_effect, smd_class
// (orderedClassText), left_out_of_matching ("yes" when the matching score
// left the item out). Standard errors, p values and the area
// class are missing without replicates; the cells of a check the item does
// not get (by its type) or where it is not defined are missing, as is
// left_out_of_matching for an item the matching score kept.
ResultsTable groupItemsTable(const ShownLabels& labels, const GroupAssignment& groups, int reference,
                             const GroupComparison& comparison);

// The comparison's curves: per item (from 1) and group (in name order) one
// row per display value of `grid`: item, item_name, item_label, group,
// display_value, expected_score (the group's expected item score there).
ResultsTable groupCurvesTable(const ProjectItems& items, const ShownLabels& labels, const GroupAssignment& groups,
                              std::span<const float> grid, const GroupComparison& comparison);

// The comparison's option curves: per item, option (both from 1) and group
// (in name order) one row per display value of `grid`: item, item_name,
// item_label, option, group, display_value, probability (the group's
// smoothed option curve there, as a proportion).
ResultsTable groupOptionsTable(const ProjectItems& items, const ShownLabels& labels, const GroupAssignment& groups,
                               std::span<const float> grid, const GroupComparison& comparison);

}  // namespace marlowen
