#include "report/report_folder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <QSemaphore>
#include <QThreadPool>
#include <QtGlobal>

#include "analysis/item_names.h"
#include "analysis/stored_analysis.h"
#include "plots/chart_files.h"
#include "project/atomic_folder.h"
#include "project/project_items.h"
#include "report/group_charts.h"
#include "report/project_charts.h"
#include "report/report_layout.h"
#include "report/report_page.h"
#include "report/report_pdf.h"
#include "report/report_tables.h"
#include "report/score_distribution_chart.h"
#include "result_files/item_statistics_tables.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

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

// Every chart as SVG, and with `png` as PNG, up to the first that could not be drawn or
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
std::vector<RenderedChart> renderCharts(const std::vector<ReportChart>& charts, bool png, bool& threadMissing) {
  std::vector<RenderedChart> rendered(charts.size());
  QSemaphore finished;
  const auto work = [&] {
    for (std::size_t k = 0; k < charts.size(); ++k) {
      try {
        rendered[k].svg = chartSvg(charts[k].chart);
        if (png && !rendered[k].svg.empty()) rendered[k].png = chartPng(charts[k].chart);
      } catch (const std::bad_alloc&) {
        rendered[k] = {{}, {}, true};
      }
      if (rendered[k].svg.empty() || (png && rendered[k].png.empty())) break;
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

// How many items are drawn at once: few enough that their pictures take
// little memory.
constexpr std::size_t itemsPerBatch = 32;

// Writes a report into the new folder `out`, which will stand at `folder`,
// keeping in `making` the file or folder it is making.
class ReportWriter {
 public:
  ReportWriter(const ProjectRecords& records, const ReportRequest& request, const fs::path& folder,
               AtomicFolder& out, fs::path& making, ReportOutcome& outcome)
      : records_(records),
        request_(request),
        folder_(folder),
        out_(out),
        making_(making),
        outcome_(outcome),
        labels_(shownLabels(ProjectItems(records.items, records.options),
                            request.fullLabels.empty() ? nullptr : &request.fullLabels)),
        stored_(storedResultsOf(records)) {}

  void write() {
    if (!makeFolder(plotsFolder) || !makeFolder(tablesFolder) || !write(reportMarkerName, markerText, false)) {
      return;
    }
    const ProjectItems items(records_.items, records_.options);
    const bool itemPages = items.size() > request_.itemsOnOnePage;
    const ItemReport* analysis =
        request_.itemReport && request_.itemReport->analysis ? request_.itemReport : nullptr;
    std::vector<PageFigure> figures;
    making_ = folder_ / plotsFolder;
    if (!drawn(testCharts(records_, request_.scale), figures)) return;
    std::optional<PageFigure> scoreDistribution;
    if (analysis) {
      std::vector<PageFigure> drawnScores;
      if (!drawn({scoreChart(*analysis)}, drawnScores)) return;
      scoreDistribution = std::move(drawnScores.front());
    }
    // Each batch of items is drawn and written, then let go, unless the one
    // page shows them all.
    for (std::size_t first = 0; first < items.size(); first += itemsPerBatch) {
      const std::size_t end = std::min(items.size(), first + itemsPerBatch);
      std::vector<ReportChart> charts;
      making_ = folder_ / plotsFolder;
      for (std::size_t i = first; i < end; ++i) {
        for (ReportChart& chart : itemCharts(records_, items, request_.scale, stored_.binSizes, i, labels_)) {
          charts.push_back(std::move(chart));
        }
        if (request_.groups) {
          for (ReportChart& chart : groupItemCharts(records_, *request_.groups, i, labels_)) {
            charts.push_back(std::move(chart));
          }
        }
      }
      std::vector<PageFigure> batch;
      if (!drawn(charts, itemPages ? batch : figures)) return;
      for (std::size_t i = first; itemPages && i < end; ++i) {
        making_ = folder_ / itemPageName(i, items.size());
        if (!write(itemPageName(i, items.size()), itemPage(records_, context(batch, true, nullptr), i), false)) {
          return;
        }
      }
    }

    making_ = folder_ / tablesFolder;
    const std::vector<ItemLogistic>& logistics = stored_.logistics;
    // Each table is written as it is made, the long curves.csv an item at a
    // time, so that the tables of many items do not all wait in memory.
    const auto writeTable = [this](const ReportFile& piece, bool continued) {
      const fs::path name = fs::path(tablesFolder) / piece.name;
      if (continued) return append(name, piece.bytes);
      if (!write(name, piece.bytes, false)) return false;
      ++outcome_.tables;
      return true;
    };
    if (!forEachReportTable(records_, logistics, stored_.binSizes, &labels_, writeTable)) return;
    if (analysis) {
      const ItemAnalysisResults results{*analysis->analysis, analysis->flags, analysis->thresholds,
                                        analysis->givenScores};
      if (!writeTable({"item-statistics.csv", itemStatisticsCsv(items, results, &labels_)}, false) ||
          !writeTable({"option-statistics.csv", optionStatisticsCsv(items, results, &labels_)}, false)) {
        return;
      }
    }
    making_ = folder_ / reportPageName;
    const PageContext page = context(figures, itemPages, scoreDistribution ? &*scoreDistribution : nullptr);
    if (!write(reportPageName, reportPage(records_, logistics, page), false)) return;
    figures = {};
    scoreDistribution.reset();

    if (request_.pdf) {
      // The PDF draws the plots anew, as vectors, each item's when it comes.
      making_ = folder_ / reportPdfName;
      std::vector<ReportChart> wholeTest = testCharts(records_, request_.scale);
      if (analysis) wholeTest.push_back(scoreChart(*analysis));
      const ItemChartsOf chartsOf = [&](std::size_t item) {
        std::vector<ReportChart> charts = itemCharts(records_, items, request_.scale, stored_.binSizes, item, labels_);
        if (request_.groups) {
          for (ReportChart& chart : groupItemCharts(records_, *request_.groups, item, labels_)) {
            charts.push_back(std::move(chart));
          }
        }
        return charts;
      };
      write(reportPdfName, reportPdf(records_, wholeTest, chartsOf, logistics, context({}, false, nullptr)), true);
    }
  }

 private:
  using Failure = ReportOutcome::Failure;
  static constexpr std::string_view markerText =
      "Made by marlowen-report, which replaces this folder whole when it writes the report again.\n";

  PageContext context(std::span<const PageFigure> figures, bool itemPages,
                      const PageFigure* scoreDistribution) const {
    return {request_.projectName, request_.scale, request_.generator, figures, request_.itemReport,
            scoreDistribution, &labels_, itemPages, request_.groups};
  }

  // The test's first title line, or the project's name.
  std::string title() const {
    const std::string title1 = displayText(records_.header.titleLine1);
    return title1.empty() ? request_.projectName : title1;
  }

  // The plot of the observed test scores of the item analysis `analysis`.
  ReportChart scoreChart(const ItemReport& analysis) const {
    return {"score-distribution", std::nullopt,
            scoreDistributionChart(analysis.scores, title(), analysis.givenScores ? "Given score" : "Test score")};
  }

  bool fail(Failure failure, const fs::path& name) {
    outcome_.cause = errno;
    outcome_.failure = failure;
    outcome_.failedPath = folder_ / name;
    return false;
  }

  bool makeFolder(std::string_view name) {
    making_ = folder_ / name;
    return out_.makeFolder(name) || fail(Failure::unwritable, name);
  }

  // An empty picture is one that could not be drawn or encoded.
  bool write(const fs::path& name, std::string_view bytes, bool picture) {
    making_ = folder_ / name;
    if (picture && bytes.empty()) return fail(Failure::undrawable, name);
    return out_.write(name, bytes) || fail(Failure::unwritable, name);
  }

  // The next part of the file `name` that write() began.
  bool append(const fs::path& name, std::string_view bytes) {
    making_ = folder_ / name;
    return out_.append(name, bytes) || fail(Failure::unwritable, name);
  }

  // Draws `charts`, writes their files and adds them to `figures`.
  bool drawn(const std::vector<ReportChart>& charts, std::vector<PageFigure>& figures) {
    bool threadMissing = false;
    std::vector<RenderedChart> rendered = renderCharts(charts, request_.png, threadMissing);
    if (threadMissing) outcome_.guiUnsettled = true;
    for (std::size_t k = 0; k < charts.size(); ++k) {
      const ReportChart& chart = charts[k];
      PageFigure figure{chart.chart.title, std::move(rendered[k].svg), chartWidth, chartHeight,
                        std::string(plotsFolder) + "/" + chart.stem + ".svg",
                        request_.png ? std::string(plotsFolder) + "/" + chart.stem + ".png" : "", chart.item};
      if (rendered[k].outOfMemory) return fail(Failure::noMemory, figure.svgFile);
      if (!write(figure.svgFile, figure.svg, true)) return false;
      if (request_.png && !write(figure.pngFile, rendered[k].png, true)) return false;
      rendered[k].png = {};
      figures.push_back(std::move(figure));
      ++outcome_.plots;
    }
    return true;
  }

  const ProjectRecords& records_;
  const ReportRequest& request_;
  const fs::path& folder_;
  AtomicFolder& out_;
  fs::path& making_;
  ReportOutcome& outcome_;
  const ShownLabels labels_;  // the names of items and options on every plot, table and page
  const StoredResults stored_;  // the examinees of each display bin and the items' logistics, for plots and tables
};

}  // namespace

std::filesystem::path defaultReportFolder(const std::filesystem::path& projectPath) {
  return projectPath.parent_path() / (projectPath.stem().string() + "-report");
}

bool mayReplaceReportFolder(const fs::path& folder) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(folder, error);
  if (status.type() == fs::file_type::not_found) return true;
  if (status.type() != fs::file_type::directory) return false;
  return fs::is_empty(folder, error) || fs::is_regular_file(fs::symlink_status(folder / reportMarkerName, error));
}

ReportOutcome writeProjectReport(const ProjectRecords& records, const ReportRequest& request,
                                 const fs::path& folder) {
  ReportOutcome outcome;
  if (!request.replaceAnyFolder && !mayReplaceReportFolder(folder)) {
    outcome.failure = ReportOutcome::Failure::notAReport;
    outcome.failedPath = folder;
    return outcome;
  }
  // What is being made, for the outcome when memory runs out.
  fs::path making = folder;
  try {
    AtomicFolder out(folder);
    if (out.heldElsewhere()) {
      outcome.failure = ReportOutcome::Failure::busy;
      outcome.failedPath = folder;
      return outcome;
    }
    if (!out.ok()) {
      outcome.cause = errno;
      outcome.failure = ReportOutcome::Failure::unwritable;
      outcome.failedPath = folder;
      return outcome;
    }
    ReportWriter(records, request, folder, out, making, outcome).write();
    if (outcome.ok() && !out.commit()) {
      outcome.cause = errno;
      outcome.failure = ReportOutcome::Failure::unwritable;
      outcome.failedPath = folder;
    }
  } catch (const std::bad_alloc&) {
    outcome.failure = ReportOutcome::Failure::noMemory;
    outcome.failedPath = making;
  }
  if (outcome.failure == ReportOutcome::Failure::noMemory) outcome.guiUnsettled = true;
  return outcome;
}

}  // namespace marlowen
