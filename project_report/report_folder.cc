#include "project_report/report_folder.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <vector>

#include <QSemaphore>
#include <QThreadPool>
#include <QtGlobal>

#include "curves/item_parameters.h"
#include "plots/chart_files.h"
#include "project_report/project_charts.h"
#include "project_report/score_distribution_chart.h"
#include "project/project_items.h"
#include "reports/item_statistics_tables.h"
#include "reports/project_text.h"
#include "project_report/report_layout.h"
#include "project_report/report_page.h"
#include "project_report/report_tables.h"
#include "reports/text_file.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

bool makeFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  return fs::is_directory(folder, error);
}

struct RenderedChart {
  std::string svg;
  std::string png;
  bool outOfMemory = false;
};

// Set while renderCharts starts its task, when Qt could not start a thread.
std::atomic<bool> threadStartFailed = false;
QtMessageHandler otherMessageHandler = nullptr;

// Notes Qt's warning that a thread could not be started, and passes every
// message on.
void noticeThreadStartFailure(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("QThread::start: Thread creation error"))) threadStartFailed = true;
  if (otherMessageHandler) otherMessageHandler(type, context, message);
}

// Every chart as SVG and PNG, up to the first that could not be drawn or
// encoded (left empty) or ran out of memory (marked so); the charts after it
// stay empty. Drawn by one task of Qt's global thread pool, in order:
// - Qt hands the large fills of a picture to that pool and waits for them,
//   unless the drawing thread is one of the pool's own, and the pool does
//   not notice a thread that could not be started (no memory for its
//   stack), so such a wait would never end. Inside the pool every fill
//   stays in the thread that draws.
// - Memory that runs out inside Qt may leave one of its locks held: any
//   further drawing, in this thread or another, could wait for it for ever.
//   So one thread draws, and stops at the first failure.
// When the task cannot be started (Qt warns), the first chart is marked out
// of memory and `threadMissing` is set. Requires the pool to be otherwise
// idle.
std::vector<RenderedChart> renderCharts(const std::vector<ReportChart>& charts, bool& threadMissing) {
  std::vector<RenderedChart> rendered(charts.size());
  QSemaphore finished;
  const auto work = [&] {
    for (std::size_t k = 0; k < charts.size(); ++k) {
      try {
        rendered[k].svg = chartSvg(charts[k].chart);
        if (!rendered[k].svg.empty()) rendered[k].png = chartPng(charts[k].chart);
      } catch (const std::bad_alloc&) {
        rendered[k] = {{}, {}, true};
      }
      if (rendered[k].png.empty()) break;
    }
    finished.release();
  };
  otherMessageHandler = qInstallMessageHandler(noticeThreadStartFailure);
  threadStartFailed = false;
  try {
    QThreadPool::globalInstance()->start(work);
  } catch (const std::bad_alloc&) {
    threadStartFailed = true;
  }
  qInstallMessageHandler(otherMessageHandler);
  threadMissing = threadStartFailed;
  if (threadMissing) {
    if (!rendered.empty()) rendered.front().outOfMemory = true;
  } else {
    finished.acquire();
  }
  return rendered;
}

// Writes the report's files as writeProjectReport says, keeping in `making`
// the file or folder it is making.
void writeReportFiles(const ProjectRecords& records, const ReportRequest& request, const fs::path& folder,
                      fs::path& making, ReportOutcome& outcome) {
  using Failure = ReportOutcome::Failure;
  const auto fail = [&outcome](Failure failure, const fs::path& path) {
    outcome.failure = failure;
    outcome.failedPath = path;
  };
  const fs::path plots = folder / plotsFolder;
  const fs::path tables = folder / tablesFolder;
  for (const fs::path& path : {folder, plots, tables}) {
    if (!makeFolder(path)) return fail(Failure::unwritable, path);
  }
  // An empty picture is one that could not be drawn or encoded.
  const auto write = [&](const fs::path& path, const std::string& bytes, bool picture) {
    making = path;
    if (picture && bytes.empty()) {
      fail(Failure::undrawable, path);
    } else if (!writeBinaryFile(path.string(), bytes)) {
      fail(Failure::unwritable, path);
    }
    return outcome.ok();
  };

  making = plots;
  const ProjectItems view(records.items, records.options);
  const ShownLabels labels = shownLabels(view, request.fullLabels.empty() ? nullptr : &request.fullLabels);
  std::vector<ReportChart> charts = projectCharts(records, request.scale, &labels);
  const ItemReport* items = request.itemReport && request.itemReport->analysis ? request.itemReport : nullptr;
  if (items) {
    const std::string title = displayText(records.header.titleLine1);
    charts.push_back({"score-distribution", std::nullopt,
                      scoreDistributionChart(items->scores, title.empty() ? request.projectName : title,
                                             items->givenScores ? "Given score" : "Test score")});
  }
  std::vector<RenderedChart> rendered = renderCharts(charts, outcome.guiUnsettled);
  std::vector<PageFigure> figures;
  figures.reserve(charts.size());
  std::optional<PageFigure> scoreDistribution;
  for (std::size_t k = 0; k < charts.size(); ++k) {
    const ReportChart& chart = charts[k];
    PageFigure figure{chart.chart.title, std::move(rendered[k].svg), chartWidth, chartHeight,
                      std::string(plotsFolder) + "/" + chart.stem + ".svg",
                      std::string(plotsFolder) + "/" + chart.stem + ".png", chart.item};
    if (rendered[k].outOfMemory) return fail(Failure::noMemory, folder / figure.svgFile);
    if (!write(folder / figure.svgFile, figure.svg, true) || !write(folder / figure.pngFile, rendered[k].png, true)) {
      return;
    }
    if (chart.stem == "score-distribution") {
      scoreDistribution = std::move(figure);
    } else {
      figures.push_back(std::move(figure));
    }
    ++outcome.plots;
  }

  making = tables;
  const std::vector<ItemLogistic> logistics = threeParameterLogistics(records);
  std::vector<ReportFile> tableFiles = reportTables(records, logistics, &labels);
  if (items) {
    tableFiles.push_back({"item-statistics.csv", itemStatisticsCsv(view, *items->analysis, items->flags, &labels)});
    tableFiles.push_back({"option-statistics.csv", optionStatisticsCsv(view, *items->analysis, items->flags, &labels)});
  }
  for (const ReportFile& table : tableFiles) {
    if (!write(tables / table.name, table.bytes, false)) return;
    ++outcome.tables;
  }

  making = folder / reportPageName;
  const PageContext context{request.projectName, request.scale, request.generator, figures, request.itemReport,
                            scoreDistribution ? &*scoreDistribution : nullptr, &labels};
  if (!write(making, reportPage(records, logistics, context), false)) return;

  if (request.pdf) {
    making = folder / reportPdfName;
    std::vector<const Chart*> pages;
    for (const ReportChart& chart : charts) pages.push_back(&chart.chart);
    const std::string title = displayText(records.header.titleLine1);
    write(making, chartsPdf(pages, title.empty() ? request.projectName : title), true);
  }
}

}  // namespace

std::filesystem::path defaultReportFolder(const std::filesystem::path& projectPath) {
  return projectPath.parent_path() / (projectPath.stem().string() + "-report");
}

ReportOutcome writeProjectReport(const ProjectRecords& records, const ReportRequest& request,
                                 const fs::path& folder) {
  ReportOutcome outcome;
  // What is being made, for the outcome when memory runs out.
  fs::path making = folder;
  try {
    writeReportFiles(records, request, folder, making, outcome);
  } catch (const std::bad_alloc&) {
    outcome.failure = ReportOutcome::Failure::noMemory;
    outcome.failedPath = making;
  }
  if (outcome.failure == ReportOutcome::Failure::noMemory) outcome.guiUnsettled = true;
  return outcome;
}

}  // namespace marlowen
