#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "analysis/analysis_results.h"
#include "project/project_file.h"
#include "report/project_charts.h"
#include "report/report_page.h"

namespace marlowen {

// The plots of item `item` (from 0), made when the report comes to the item.
using ItemChartsOf = std::function<std::vector<ReportChart>(std::size_t item)>;

// The report as a PDF document on A4 pages: a title page with the test's
// titles, the project, the analysis settings and the reference values; the
// test score's statistics and the items table from a page of their own; the
// plots of the whole test, `testCharts` (the observed scores among them when
// they hold that plot); then each item from a new page, its plots
// (`itemCharts` of it), its answers' statistics and its options table. Plots
// are drawn as vectors, scaled to the page's width; every page carries its
// number ("3 of 18") at the foot, and the outline leads to the settings, the
// items table, the whole test and each item. `itemCharts` is asked twice for
// each item (once to lay the pages out, once to draw them) and its plots are
// let go after each, so that only the document itself grows with the number
// of items. `context` gives the project's name, the scale, the generator, the
// item analysis and the labels to show (its figures are not used). Needs a
// QGuiApplication (see offscreen_gui.h). Empty when the document could not
// be made.
std::string reportPdf(const ProjectRecords& records, std::span<const ReportChart> testCharts,
                      const ItemChartsOf& itemCharts, std::span<const ItemLogistic> logistics,
                      const PageContext& context);

}  // namespace marlowen
