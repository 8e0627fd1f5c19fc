// The whole report of an analysed project of 100 items (every plot as SVG and
// PNG, the tables and the page), and the two image formats of one item's
// option plot on their own; the report of a 135-item questionnaire with its
// sizes and the time Chromium takes to load it. Then marlowen-report itself
// on projects of 1,000 and 10,000 items, and with --pdf on 1,000: its wall
// time and peak resident memory, which should not grow with the number of
// items beyond the tables and the PDF document (goal: under 300 MB).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "plots/chart_files.h"
#include "plots/offscreen_gui.h"
#include "project/project_file.h"
#include "report/project_charts.h"
#include "report/report_folder.h"
#include "report/report_layout.h"
#include "report/report_page.h"
#include "stats/answer_counts.h"
#include "tests/support/analysed_project.h"
#include "tests/support/headless_chromium.h"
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
    const ReportOutcome outcome = writeProjectReport(
        records, {DisplayScale::normal, false, false, "hundred.qv", "bench", nullptr, {}}, dir.path() / "report");
    if (!outcome.ok()) state.SkipWithError("the report could not be written");
    state.counters["plots"] = static_cast<double>(outcome.plots);
  }
}
// Wall time, and the processor time of every drawing thread together.
BENCHMARK(wholeReport)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime()->UseRealTime();

const Chart& optionChart() {
  static const ProjectRecords& records = analysedProject();
  static const Chart chart = projectCharts(records, DisplayScale::normal, projectBinSizes(records.header)).at(6).chart;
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

// The size of the files under `folder` whose names end in `ending` (any
// file for an empty one), in MB.
double folderMegabytes(const std::filesystem::path& folder, std::string_view ending = {}) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().string().ends_with(ending)) bytes += entry.file_size();
  }
  return static_cast<double>(bytes) / 1e6;
}

// Milliseconds from navigation to the load event of `page` in a headless
// Chromium; -1 without Chromium, or when the visit failed or the page
// logged an error.
double chromiumLoadMilliseconds(const std::filesystem::path& page) {
  const std::string browser = testing::chromiumPath();
  if (browser.empty()) return -1;
  const testing::PageVisit visit =
      testing::visitPage(browser, "file://" + page.string(),
                         "performance.getEntriesByType('navigation')[0].loadEventStart", std::chrono::seconds(120));
  if (!visit.failure.empty() || !visit.errors.empty()) return -1;
  return visit.result.toDouble(-1);
}

// The report of a questionnaire of 135 scale items (four options) answered
// by 4,000 examinees, as by default and with PNG images (state.range(0)
// 1): the time to write it (goal: under 5 s), the size of its first page
// (goal: under 2 MB) and of the whole folder (goal: under 15 MB, by default;
// also its PNG, SVG and HTML files apart), and the time Chromium takes to
// the load event of the first page (goal: under 2 s) and of an item's page.
void questionnaireReport(benchmark::State& state) {
  const testing::TempDir dir;
  const std::string path =
      testing::writeAnalysedProject(dir.path(), "questionnaire", testing::mixedProject(0, 135, 4000, ""), 4000);
  ProjectRecords records;
  if (!readProject(path, ProjectAccess::readOnly, records).ok()) {
    state.SkipWithError("the project could not be read");
    return;
  }
  const std::filesystem::path folder = dir.path() / "report";
  for (auto _ : state) {
    ReportRequest request{DisplayScale::normal, false, state.range(0) == 1, "questionnaire.qv", "bench", nullptr, {}};
    request.replaceAnyFolder = true;
    const ReportOutcome outcome = writeProjectReport(records, request, folder);
    if (!outcome.ok()) state.SkipWithError("the report could not be written");
  }
  const std::filesystem::path page = folder / std::string(reportPageName);
  state.counters["first_page_MB"] = static_cast<double>(std::filesystem::file_size(page)) / 1e6;
  state.counters["folder_MB"] = folderMegabytes(folder);
  state.counters["png_MB"] = folderMegabytes(folder, ".png");
  state.counters["svg_MB"] = folderMegabytes(folder, ".svg");
  state.counters["pages_MB"] = folderMegabytes(folder, ".html");
  state.counters["chromium_first_page_ms"] = chromiumLoadMilliseconds(page);
  state.counters["chromium_item_page_ms"] = chromiumLoadMilliseconds(folder / itemPageName(0, 135));
}
BENCHMARK(questionnaireReport)
    ->ArgName("png")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// marlowen-report on an analysed project of state.range(0) items (70 %
// multiple choice) and 500 examinees, run as a child process; with --pdf
// when state.range(1) is 1.
void reportProgramMemory(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const char* const pdf = state.range(1) == 1 ? "--pdf" : nullptr;
  const testing::TempDir dir;
  const std::string project = testing::writeAnalysedProject(
      dir.path(), "many", testing::mixedProject(items * 7 / 10, items - items * 7 / 10, 500, ""), 500);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, STDOUT_FILENO);
      ::execl(MARLOWEN_REPORT_PROGRAM, "marlowen-report", project.c_str(), pdf, static_cast<char*>(nullptr));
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
BENCHMARK(reportProgramMemory)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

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
