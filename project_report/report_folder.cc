#include "project_report/report_folder.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "curves/item_parameters.h"
#include "plots/chart_files.h"
#include "project_report/project_charts.h"
#include "project_report/project_text.h"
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
};

// Every chart as SVG and PNG, drawn by as many threads as the machine has
// cores (PNG encoding takes most of the time).
std::vector<RenderedChart> renderCharts(const std::vector<ReportChart>& charts) {
  std::vector<RenderedChart> rendered(charts.size());
  std::atomic<std::size_t> next = 0;
  const auto work = [&] {
    for (std::size_t k = next++; k < charts.size(); k = next++) {
      rendered[k] = {chartSvg(charts[k].chart), chartPng(charts[k].chart)};
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  {
    std::vector<std::jthread> helpers;
    for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
  }
  return rendered;
}

}  // namespace

std::filesystem::path defaultReportFolder(const std::filesystem::path& projectPath) {
  return projectPath.parent_path() / (projectPath.stem().string() + "-report");
}

ReportOutcome writeProjectReport(const ProjectRecords& records, const ReportRequest& request,
                                 const fs::path& folder) {
  ReportOutcome outcome;
  const fs::path plots = folder / plotsFolder;
  const fs::path tables = folder / tablesFolder;
  for (const fs::path& path : {folder, plots, tables}) {
    if (!makeFolder(path)) return {path};
  }
  const auto write = [&outcome](const fs::path& path, const std::string& bytes) {
    if (!writeBinaryFile(path.string(), bytes)) outcome.failedPath = path;
    return outcome.ok();
  };

  const std::vector<ReportChart> charts = projectCharts(records, request.scale);
  std::vector<RenderedChart> rendered = renderCharts(charts);
  std::vector<PageFigure> figures;
  figures.reserve(charts.size());
  for (std::size_t k = 0; k < charts.size(); ++k) {
    const ReportChart& chart = charts[k];
    PageFigure figure{chart.chart.title, std::move(rendered[k].svg), chartWidth, chartHeight,
                      std::string(plotsFolder) + "/" + chart.stem + ".svg",
                      std::string(plotsFolder) + "/" + chart.stem + ".png", chart.item};
    if (!write(folder / figure.svgFile, figure.svg) || !write(folder / figure.pngFile, rendered[k].png)) {
      return outcome;
    }
    figures.push_back(std::move(figure));
    ++outcome.plots;
  }

  const std::vector<ItemLogistic> logistics = threeParameterLogistics(records);
  for (const ReportFile& table : reportTables(records, logistics)) {
    if (!write(tables / table.name, table.bytes)) return outcome;
    ++outcome.tables;
  }

  const PageContext context{request.projectName, request.scale, request.generator, figures};
  if (!write(folder / reportPageName, reportPage(records, logistics, context))) return outcome;

  if (request.pdf) {
    std::vector<const Chart*> pages;
    for (const ReportChart& chart : charts) pages.push_back(&chart.chart);
    const std::string title = displayText(records.header.titleLine1);
    write(folder / reportPdfName, chartsPdf(pages, title.empty() ? request.projectName : title));
  }
  return outcome;
}

}  // namespace marlowen
