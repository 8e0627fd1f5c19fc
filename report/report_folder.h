#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "project/companion_files.h"
#include "project/project_file.h"
#include "report/display_scale.h"
#include "report/group_report.h"
#include "report/item_report.h"

namespace marlowen {

// What a report should show besides the project's records.
struct ReportRequest {
  DisplayScale scale = DisplayScale::normal;  // the horizontal axis of the plots
  bool pdf = false;                           // also write the report as a PDF document
  bool png = false;                           // also write every plot as a PNG image
  std::string projectName;                    // the project file's name, as the page shows it
  std::string generator;                      // the program and version, as the page shows them
  const ItemReport* itemReport = nullptr;     // the item analysis, if any; must outlive the call
  std::vector<ItemText> fullLabels;           // the project's labels table, read; empty: none
  bool replaceAnyFolder = false;              // replace a folder that mayReplaceReportFolder refuses
  // The most items whose plots the report's page shows itself; a project of
  // more items gets a page of its own for each item, linked from the items
  // table, so that no page grows beyond what a browser shows with ease (and
  // the report's memory stays flat in the number of items).
  std::size_t itemsOnOnePage = 100;
  const GroupReport* groups = nullptr;        // a group comparison, read; must outlive the call
};

// How writing a report ended.
struct ReportOutcome {
  enum class Failure {
    none,
    unwritable,  // the folder or file `failedPath` could not be written
    undrawable,  // the picture `failedPath` could not be drawn or encoded
    noMemory,    // memory ran out while making `failedPath`
    notAReport,  // `failedPath` was left alone: see mayReplaceReportFolder
    busy,        // `failedPath` was left alone: another report is being written there
  };
  Failure failure = Failure::none;
  std::filesystem::path failedPath;  // empty when everything was written
  int cause = 0;                     // of an unwritable one: the errno value the system gave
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

// Whether a report may take the place of what stands at `folder`: nothing,
// an empty folder, or a report folder (one that holds the marker file
// reportMarkerName). Anything else, a link included, may hold someone's
// work.
bool mayReplaceReportFolder(const std::filesystem::path& folder);

// Writes the whole report of the analysed project `records` as the folder
// `folder`, naming items and options by `request.fullLabels` when it holds
// them, creating its parents where missing: every plot as
// "plots/<stem>.svg" (see projectCharts), with `request.png` also as
// "plots/<stem>.png", each written as soon as it is drawn, every table as
// "tables/<name>.csv" (see reportTables), with an
// item analysis also "tables/item-statistics.csv" and
// "tables/option-statistics.csv" (see itemStatisticsCsv) and the plot
// "plots/score-distribution" (see scoreDistributionChart), with a group
// comparison the plots "plots/item-NNN-groups" and, when it holds them, the
// groups' option plots (see groupCharts) and its section on the page
// (groupReportHtml), the page "index.html" with the plots embedded (with more than
// `request.itemsOnOnePage` items, those of the whole test, and each item's
// on its page "item-NNN.html", which shows them from their SVG files), the
// marker file, and with `request.pdf`
// "report.pdf" (see reportPdf). The report is written into a new folder
// and takes the place of what stood at `folder` as a whole (see
// AtomicFolder), so a report that fails leaves the one before it whole, and
// a link at `folder` is replaced, not followed. Leaves `folder` alone when
// mayReplaceReportFolder refuses it, unless `request.replaceAnyFolder`, and
// while another report is being written there. Stops at the first folder or
// file that cannot be written or drawn, or for which memory ran out, and
// names it. The plots are drawn a batch of items at a time by one task of
// Qt's global thread pool, which must not be busy otherwise. Needs a
// QGuiApplication (see offscreen_gui.h). Requires `records` as reading a
// project file accepts them.
ReportOutcome writeProjectReport(const ProjectRecords& records, const ReportRequest& request,
                                 const std::filesystem::path& folder);

}  // namespace marlowen
