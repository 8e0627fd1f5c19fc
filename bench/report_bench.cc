// The whole report of an analysed project of 100 items (every plot as SVG and
// PNG, the tables and the page), and the two image formats of one item's
// option plot on their own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

#include "plots/chart_files.h"
#include "plots/offscreen_gui.h"
#include "project/project_file.h"
#include "project_report/project_charts.h"
#include "project_report/report_folder.h"
#include "tests/support/analysed_project.h"
#include "tests/support/synthetic_project.h"

namespace marlowen {
namespace {

// 70 multiple-choice and 30 scale items of four options, 2000 examinees,
// analysed once for the whole run.
const ProjectRecords& analysedProject() {
  static const ProjectRecords records = [] {
    const testing::TempDir dir;
    const std::string path =
        testing::writeAnalysedProject(dir.path(), "hundred", testing::mixedProject(70, 30, 2000, ""), 2000);
    ProjectRecords read;
    if (!readProject(path, ProjectAccess::readOnly, read).ok()) throw std::runtime_error("unreadable " + path);
    return read;
  }();
  return records;
}

void wholeReport(benchmark::State& state) {
  const ProjectRecords& records = analysedProject();
  const testing::TempDir dir;
  for (auto _ : state) {
    const ReportOutcome outcome = writeProjectReport(records, {DisplayScale::normal, false, "hundred.qv", "bench", nullptr, {}},
                                                     dir.path() / "report");
    if (!outcome.ok()) state.SkipWithError("the report could not be written");
    state.counters["plots"] = static_cast<double>(outcome.plots);
  }
}
// Wall time, and the processor time of every drawing thread together.
BENCHMARK(wholeReport)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime()->UseRealTime();

const Chart& optionChart() {
  static const Chart chart = projectCharts(analysedProject(), DisplayScale::normal).at(6).chart;
  return chart;
}

void optionChartSvg(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(chartSvg(optionChart()));
}
BENCHMARK(optionChartSvg)->Unit(benchmark::kMillisecond);

void optionChartPng(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(chartPng(optionChart()));
}
BENCHMARK(optionChartPng)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marlowen

int main(int argc, char** argv) {
  const auto application = marlowen::startOffscreenGui();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
