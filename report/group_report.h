#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "analysis/item_names.h"
#include "project/companion_files.h"
#include "project/project_file.h"
#include "project/project_items.h"

// The group comparison that marlowen-batch --compare-groups left beside a
// project (base name + "-groups-settings.csv", "-groups-items.csv" and
// "-groups-curves.csv"), as the report shows it.
namespace marlowen {

// One row of the items table: one item and focal group, its cells as the
// file gives them.
struct GroupDifferenceRow {
  std::size_t item = 0;  // from 0
  std::string focal;
  std::string reference;
  std::string focalCount;
  std::string referenceCount;
  double signedArea = 0.0;
  double unsignedArea = 0.0;
  std::string signedAreaError;  // empty without a bootstrap
  std::string areaClass;  // "A", "B-", "C", ...; empty without the areas' tests
  std::string delta;  // empty where there is no Mantel-Haenszel check
  std::string deltaError;
  std::string differenceClass;  // Mantel-Haenszel: "A", "B-", "C+", ...; empty for scale items
  std::string logisticClass;    // "A", "B" or "C"; empty for scale items
  std::string orderedClass;     // Mantel and SMD: "AA", "BB-", "CC+", ...; empty for multiple-choice items
};

struct GroupReport {
  CompanionStatus status = CompanionStatus::absent;
  std::string problem;  // with status refused: the file and why
  std::vector<GroupDifferenceRow> rows;  // as in the file
  std::vector<std::string> groups;       // in the order the curves file gives them
  std::vector<double> displayValues;     // of the curves
  // [item][group][display value]: each group's expected item score.
  std::vector<std::vector<std::vector<double>>> curves;
  // [item][group][option][display value]: each group's option curves, as
  // proportions; read on request only.
  std::vector<std::vector<std::vector<std::vector<double>>>> optionCurves;
};

// The comparison's files of the project whose data file base is `base`
// (base + "-groups-curves.csv", "-groups-settings.csv", "-groups-items.csv",
// and with `withOptions` "-groups-options.csv"), read back by their readers
// (result_files/group_tables.h): absent when the items file is not there,
// refused (naming the file and why) when one of them cannot be opened, lacks
// a column the report reads or does not fit `items`, or when the settings
// table's smoothing, number of display values or limits differ from the
// analysis in `header` (naming each difference); read otherwise.
GroupReport readGroupReport(const std::string& base, const QVScale& header, const ProjectItems& items,
                            bool withOptions = false);

// The comparison of the project `records` read from `projectPath`: found
// from its data file base (taken from the current directory when relative),
// or else beside the project file (its path without extension), as the
// labels table is found (readProjectLabels).
GroupReport readProjectGroupReport(const ProjectRecords& records, const std::string& projectPath,
                                   bool withOptions = false);

// Whether a row is flagged by any check: a class B or C (BB or CC).
bool groupRowFlagged(const GroupDifferenceRow& row);

// The page's section on the comparison: the groups, the rules of the flags
// and classes, and a sortable table of every item and focal group with
// every check's class, the flagged rows first, then the largest unsigned
// area first, items named by `labels`, each linked to
// `itemLink(item)` (the item's section or page).
std::string groupReportHtml(const GroupReport& report, const ShownLabels& labels,
                            const std::function<std::string(std::size_t item)>& itemLink);

}  // namespace marlowen
