#pragma once

#include <vector>

#include "project/project_file.h"
#include "report/group_report.h"
#include "report/project_charts.h"

namespace marlowen {

// Per item ("item-NNN-groups") one plot of every group's expected item score
// from the group comparison `report` (read), over its display values on the
// standard-normal scale with that scale's reference values marked: the
// reference group black and thick, the others in the palette's colours;
// when the report holds the groups' option curves, then per group G (its
// number in the report's order, from 1) one plot of them
// ("item-NNN-group-G-options"), styled as the option plots.
// Items are named by `labels` when given, by the project's own labels
// otherwise. Requires `records` as reading a project file accepts them and a
// report that fits them (readGroupReport).
std::vector<ReportChart> groupCharts(const ProjectRecords& records, const GroupReport& report,
                                     const ShownLabels* labels = nullptr);

// The plots of groupCharts for item `item` (from 0) alone, items named by
// `labels`.
std::vector<ReportChart> groupItemCharts(const ProjectRecords& records, const GroupReport& report, std::size_t item,
                                         const ShownLabels& labels);

}  // namespace marlowen
