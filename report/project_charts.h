#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/item_names.h"
#include "plots/chart.h"
#include "project/project_file.h"
#include "project/project_items.h"
#include "report/display_scale.h"

namespace marlowen {

// One plot of a project's report.
struct ReportChart {
  std::string stem;                 // its files' name without extension
  std::optional<std::size_t> item;  // the item it shows (from 0); none for the whole test
  Chart chart;
};

// Every plot of an analysed project, with the display values of `scale` on
// the horizontal axis and that scale's five reference values marked on it.
// First the whole test: the expected total score ("expected-total"), the test
// information on the standard-normal ("information-normal") and on the
// expected-score scale ("information-expected-score"), and the density of each
// display scale, each drawn over its own scale ("density-normal",
// "density-expected-score", "density-arc-length"). Then per item
// ("item-NNN-..."): its option curves ("-options": smoothed curves as lines,
// binned proportions as markers, the right answer black and thick), unless
// it has no options, and its expected score with a band of two standard
// errors either side ("-score"). `binSizes` are the examinees of each
// display bin (storedResultsOf), which size the binned proportions' markers.
// Items and options are named by `labels` when given, by the project's own
// labels otherwise. Requires `records` as reading a project file accepts
// them.
std::vector<ReportChart> projectCharts(const ProjectRecords& records, DisplayScale scale,
                                       std::span<const std::uint32_t> binSizes,
                                       const ShownLabels* labels = nullptr);

// The first part of projectCharts: the plots of the whole test.
std::vector<ReportChart> testCharts(const ProjectRecords& records, DisplayScale scale);

// The plots projectCharts has of item `item` (from 0) of `items`, the view of
// the items of `records`, named by `labels` (shownLabels of `items`), the
// markers sized by `binSizes` (storedResultsOf).
std::vector<ReportChart> itemCharts(const ProjectRecords& records, const ProjectItems& items, DisplayScale scale,
                                    std::span<const std::uint32_t> binSizes, std::size_t item,
                                    const ShownLabels& labels);

}  // namespace marlowen
