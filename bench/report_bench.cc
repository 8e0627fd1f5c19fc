// The whole report of an analysed project of 100 items (every plot as SVG and
// PNG, the tables and the page), and the two image formats of one item's
// option plot on their own. Then marlowen-report itself on projects of 1,000
// and 10,000 items: its wall time and peak resident memory, which should not
// grow with the number of items beyond the tables (goal: under 300 MB).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

// marlowen-report on an analysed project of state.range(0) items (70 %
// multiple choice) and 500 examinees, run as a child process.
void reportProgramMemory(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const testing::TempDir dir;
  const std::string project = testing::writeAnalysedProject(
      dir.path(), "many", testing::mixedProject(items * 7 / 10, items - items * 7 / 10, 500, ""), 500);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, STDOUT_FILENO);
      ::execl(MARLOWEN_REPORT_PROGRAM, "marlowen-report", project.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("marlowen-report failed");
    state.counters["seconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["peak_resident_MB"] = usage.ru_maxrss / 1024.0;
  }
}
BENCHMARK(reportProgramMemory)->Arg(1000)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(1);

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
