// Whole batch runs beside the least work any method needs: one pass over the
// same data file counting, per item and display bin, the answers of each
// option code.
//   RunSteps: one analysis through the batch run, timed step by step at the
//     progress positions the run sets (set-up, scoring, ranking with the
//     answer counts, curves, standard errors, test functions, fits, result
//     files, write-back).
// The run reads the answers on two threads, so its steps are timed on the
// wall clock (what a user waits for; on a machine busy with other work take
// the median of several runs) and its processor time is given beside; the
// counting pass, the least work any method needs, is one thread's pass, timed
// in processor time, so that other work on the machine counts little.
//   TenMillion: the real marlowen-batch program on 10,000,000 examinees x
//     100 items (1 GB of answers), its wall time and peak resident memory,
//     and checks of its results where the bins hold hundreds of thousands to
//     millions of examinees: every item's curves sum to 1000 at every display
//     value within the truncation, the expected total score is the sum of the
//     expected item scores within the truncation, and the curves agree
//     closely with those of the first million examinees alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/batch_run.h"
#include "bench/synthetic_project.h"
#include "project/project_write.h"
#include "stats/answer_counts.h"
#include "tests/support/result_properties.h"
#include "tests/support/scripted_interface.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;
// The process's processor time: on a machine busy with other work it counts
// what this process does, not what it waits for.
struct Clock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<Clock, duration>;
  static time_point now() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return time_point(duration(std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec));
  }
};
using WallClock = std::chrono::steady_clock;
using bench::SyntheticProject;
using bench::syntheticProject;

constexpr int displayCount = 51;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One counting pass over the project's answers on one thread, in
// milliseconds of processor time.
double countingPass(const SyntheticProject& project) {
  std::vector<std::uint8_t> bins(project.examinees);
  for (std::uint64_t e = 0; e < project.examinees; ++e) bins[e] = static_cast<std::uint8_t>(e * 7919 % displayCount);
  const Clock::time_point start = Clock::now();
  AnswerCounts counts;
  ResponseFile responses = project.responses();
  responses.setPartCount(1);
  countAnswers(responses, project.view(), bins, displayCount, counts);
  benchmark::DoNotOptimize(counts.binSize(0));
  return millisecondsSince(start);
}

// A scripted interface that notes when each progress position is reached.
class StepClock : public testing::ScriptedInterface {
 public:
  std::map<int, WallClock::time_point> reached;
  WallClock::time_point start = WallClock::now();
  void setProgress(int position) override {
    testing::ScriptedInterface::setProgress(position);
    if (position != 0) reached[position] = WallClock::now();
  }
};

void RunSteps(benchmark::State& state) {
  const SyntheticProject& project = syntheticProject(state.range(0), static_cast<int>(state.range(1)));
  // The steps between the progress positions the run sets.
  const struct {
    const char* name;
    int from, to;
  } steps[] = {{"1_read_project", 0, 10}, {"2_score", 10, 30},       {"3_rank_and_count", 30, 40},
               {"4_curves", 40, 50},      {"5_errors", 50, 60},      {"6_test_functions", 60, 70},
               {"7_fits", 70, 80},        {"8_result_files", 80, 90}, {"9_write_back", 90, 100}};
  std::map<std::string, double> total;
  double whole = 0;
  double processor = 0;
  for (auto _ : state) {
    StepClock ui;
    ui.listPath = project.listPath;
    ui.yesNoAnswers.assign(5, true);
    AnalysisSettings settings;
    const Clock::time_point processorStart = Clock::now();
    ui.start = WallClock::now();
    if (runBatch(ui, settings) != RunOutcome::finished) state.SkipWithError("the run did not finish");
    whole += std::chrono::duration<double, std::milli>(WallClock::now() - ui.start).count();
    processor += millisecondsSince(processorStart);
    for (const auto& step : steps) {
      const WallClock::time_point from = step.from == 0 ? ui.start : ui.reached[step.from];
      total[step.name] += std::chrono::duration<double, std::milli>(ui.reached[step.to] - from).count();
    }
  }
  const double runs = static_cast<double>(state.iterations());
  for (const auto& [name, milliseconds] : total) state.counters[name + "_ms"] = milliseconds / runs;
  double counting = 0;
  for (int k = 0; k < 3; ++k) counting += countingPass(project) / 3;
  state.counters["counting_pass_ms"] = counting;
  state.counters["run_ms"] = whole / runs;
  state.counters["run_processor_ms"] = processor / runs;
  state.counters["run_per_counting_pass"] = whole / runs / counting;
}

// Runs marlowen-batch on `listPath`; returns its exit status, its wall and
// processor time and its peak resident memory in MB.
struct ChildRun {
  int status = -1;
  double milliseconds = 0;
  double peakMegabytes = 0;
  double processorMilliseconds = 0;
};

ChildRun runProgram(const std::string& listPath) {
  const WallClock::time_point start = WallClock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);
    ::execl(MARLOWEN_BATCH_PROGRAM, "marlowen-batch", "--yes", listPath.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
          std::chrono::duration<double, std::milli>(WallClock::now() - start).count(), usage.ru_maxrss / 1024.0,
          (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
              (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0};
}

ProjectRecords analysed(const std::string& path) {
  ProjectRecords records;
  readProject(path, ProjectAccess::readOnly, records);
  return records;
}

// The first `examinees` examinees of `project` as a project of their own,
// beside it, its data file a link to the same answers.
std::string firstExaminees(const SyntheticProject& project, std::uint64_t examinees) {
  const fs::path folder = fs::path(project.projectPath).parent_path() / ("first-" + std::to_string(examinees));
  fs::create_directories(folder);
  ProjectRecords records = project.records;
  records.header.subjectCount = static_cast<std::int32_t>(examinees);
  records.header.dataFileBase = (folder / "p").string();
  std::error_code error;
  fs::remove(folder / "p.exo", error);
  fs::create_symlink(project.dataPath, folder / "p.exo");
  writeNewProject((folder / "p.qv").string(), records);
  std::ofstream((folder / "list.txt").string()) << (folder / "p.qv").string() << "\n";
  return (folder / "list.txt").string();
}

double largestCurveGap(const ProjectRecords& a, const ProjectRecords& b) {
  double gap = 0;
  for (std::size_t k = 0; k < a.options.size(); ++k) {
    for (int j = 0; j < a.header.displayCount; ++j) {
      gap = std::max<double>(gap, std::abs(a.options[k].curve[j] - b.options[k].curve[j]));
    }
  }
  return gap;
}

void TenMillion(benchmark::State& state) {
  const SyntheticProject& project = syntheticProject(10'000'000, 100);
  const std::string subsetList = firstExaminees(project, 1'000'000);
  ChildRun run;
  for (auto _ : state) {
    run = runProgram(project.listPath);
    if (run.status != 0) state.SkipWithError("marlowen-batch did not finish");
  }
  state.counters["wall_ms"] = run.milliseconds;
  state.counters["processor_ms"] = run.processorMilliseconds;
  state.counters["peak_resident_MB"] = run.peakMegabytes;
  const double counting = countingPass(project);
  state.counters["counting_pass_ms"] = counting;
  state.counters["run_per_counting_pass"] = run.milliseconds / counting;

  const ProjectRecords all = analysed(project.projectPath);
  if (const std::string problem = testing::resultPropertyProblem(all); !problem.empty()) {
    state.SkipWithError(problem.c_str());
  }
  if (runProgram(subsetList).status != 0) state.SkipWithError("the first million did not finish");
  const ProjectRecords firstMillion =
      analysed((fs::path(subsetList).parent_path() / "p.qv").string());
  const double gap = largestCurveGap(all, firstMillion);
  state.counters["largest_curve_gap_to_first_million"] = gap;
  // Sampling error of a million examinees: a few thousandths in the tails.
  if (gap > 25) state.SkipWithError("the curves do not agree with those of the first million");
}

BENCHMARK(RunSteps)->Args({1'000'000, 50})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(TenMillion)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace marlowen

BENCHMARK_MAIN();
