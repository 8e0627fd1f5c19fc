#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "analysis/item_names.h"
#include "analysis/analysis_results.h"
#include "project/project_file.h"

namespace marlowen {

// One file of a report: its name inside the report's folder, and its bytes.
struct ReportFile {
  std::string name;
  std::string bytes;
};

// The CSV tables of an analysed project, each with a header row and, for the
// tables over the display points, one row per display point (1 to
// displayCount) that names the point and its value on each of the three
// scales:
// - "scales.csv": the three scales and their densities;
// - "references.csv": the five reference values of each scale;
// - "test-information.csv": the test information on the standard-normal and
//   on the expected-score scale;
// - "item-NNN.csv" per item: its expected score, the standard error of it in
//   thousandths, and every option's smoothed and binned curve in thousandths;
// - "parameters.csv": one row per option (one for an item without options)
//   with its item's type, key, biserial correlation and three-parameter
//   logistic parameters (empty for a scale item) and the option's code,
//   weight and logistic-quadratic coefficients on both scales; the logistic
//   parameters are `logistics` (storedResultsOf, one per item);
// - "curves.csv": the option curves as one long table, a row per option and
//   display point: item, item_label, option, option_label, code,
//   display_value, the point on the three scales, smoothed_probability and
//   binned_proportion (the stored thousandths as the exact decimal), and
//   examinees_in_bin, from `binSizes` (storedResultsOf).
// "references.csv" gives each reference value's percent (5 to 95).
// Every number is the stored value: integers as they are, reals as the
// shortest text that reads back as the same 32-bit float. Texts are UTF-8;
// the labels are `labels` when given, the project's own otherwise.
// Requires `records` as reading a project file accepts them.
std::vector<ReportFile> reportTables(const ProjectRecords& records, std::span<const ItemLogistic> logistics,
                                     std::span<const std::uint32_t> binSizes,
                                     const ShownLabels* labels = nullptr);

// The tables of reportTables, in its order, handed to `take` one piece at a
// time: each table is made when its turn comes, and curves.csv comes as its
// header row (`continued` false) followed by each item's rows (`continued`
// true: they go at the end of the same file), so that no more than one
// table, and of curves.csv one item's rows, is held at once. Stops when
// `take` returns false; returns whether it took every piece.
bool forEachReportTable(const ProjectRecords& records, std::span<const ItemLogistic> logistics,
                        std::span<const std::uint32_t> binSizes, const ShownLabels* labels,
                        const std::function<bool(const ReportFile& piece, bool continued)>& take);

}  // namespace marlowen
