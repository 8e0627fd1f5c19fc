#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "project/companion_files.h"
#include "project/project_file.h"
#include "project_report/display_scale.h"
#include "project_report/item_report.h"

namespace marlowen {

// What a report should show besides the project's records.
struct ReportRequest {
  DisplayScale scale = DisplayScale::normal;  // the horizontal axis of the plots
  bool pdf = false;                           // also write every plot into one PDF
  std::string projectName;                    // the project file's name, as the page shows it
  std::string generator;                      // the program and version, as the page shows them
  const ItemReport* itemReport = nullptr;     // the item analysis, if any; must outlive the call
  std::vector<ItemText> fullLabels;           // the project's labels table, read; empty: none
};

// How writing a report ended.
struct ReportOutcome {
  enum class Failure {
    none,
    unwritable,  // the folder or file `failedPath` could not be written
    undrawable,  // the picture `failedPath` could not be drawn or encoded
    noMemory,    // memory ran out while making `failedPath`
  };
  Failure failure = Failure::none;
  std::filesystem::path failedPath;  // empty when everything was written
  std::size_t plots = 0;
  std::size_t tables = 0;
  // Memory ran out inside Qt, or a thread of its pool could not be started:
  // Qt may then hold a lock for ever or wait for that thread when it shuts
  // down, so the program should end without shutting Qt down.
  bool guiUnsettled = false;

  bool ok() const { return failure == Failure::none; }
};

// The folder a report goes to by default: beside the project file, named
// after it with "-report" ("exams/maths.qv" gives "exams/maths-report").
std::filesystem::path defaultReportFolder(const std::filesystem::path& projectPath);

// Writes the whole report of the analysed project `records` into `folder`,
// naming items and options by `request.fullLabels` when it holds them,
// creating it and its parents where missing: every plot as
// "plots/<stem>.svg" and ".png" (see projectCharts), every table as
// "tables/<name>.csv" (see reportTables), with an item analysis also
// "tables/item-statistics.csv" and "tables/option-statistics.csv" (see
// itemStatisticsCsv) and the plot "plots/score-distribution" (see
// scoreDistributionChart), then the page "index.html" with every plot
// embedded, and with `request.pdf` "report.pdf", a page per plot.
// Files of these names are replaced; nothing else in the folder is touched.
// Stops at the first folder or file that cannot be written or drawn, or for
// which memory ran out, and names it; what was written before stays, no file
// is left half-written, and the page is written only after every plot and
// table. The plots are drawn one after the other by one task of Qt's global
// thread pool, which must not be busy otherwise. Needs a QGuiApplication
// (see offscreen_gui.h). Requires `records` as reading a project file
// accepts them.
ReportOutcome writeProjectReport(const ProjectRecords& records, const ReportRequest& request,
                                 const std::filesystem::path& folder);

}  // namespace marlowen
