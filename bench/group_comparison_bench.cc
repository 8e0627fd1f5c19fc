// The group comparison of marlowen-batch --compare-groups at 1,000,000
// examinees x 50 items, 2 groups, 200 bootstrap replicates, with the areas'
// tests and purification (goal: under 10 seconds), through a batch run as
// the program makes it: set-up and scoring,
// then the comparison step by step at the progress positions it sets
// (reading the group file, ranking with the two counting passes and the
// bootstrap, writing the table). Wall and processor times; on a machine busy
// with other work the processor time counts what this run does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <map>
#include <sstream>

#include "app/batch_run.h"
#include "app/group_comparison_run.h"
#include "bench/synthetic_project.h"
#include "project/companion_files.h"
#include "tests/support/project_builder.h"
#include "tests/support/scripted_interface.h"

namespace marlowen {
namespace {

double processorSeconds() {
  timespec time{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

// A scripted interface that notes the wall time at each progress position.
class StepClock : public testing::ScriptedInterface {
 public:
  std::map<int, std::chrono::steady_clock::time_point> reached;
  void setProgress(int position) override {
    testing::ScriptedInterface::setProgress(position);
    if (position != 0) reached[position] = std::chrono::steady_clock::now();
  }
};

void CompareGroups(benchmark::State& state) {
  const bench::SyntheticProject& project = bench::syntheticProject(state.range(0), static_cast<int>(state.range(1)));
  // Two groups of nearly equal size, every 97th examinee in none.
  const std::string groupPath = project.dataPath + "-bench-groups.csv";
  {
    std::string text = examineeGroupsHeader;
    for (std::uint64_t e = 0; e < project.examinees; ++e) {
      text += examineeGroupRow(e + 1, e % 97 == 96 ? "" : e % 2 ? "second" : "first");
    }
    testing::writeFile(groupPath, text);
  }
  const GroupComparisonRequest request{groupPath, std::nullopt, static_cast<int>(state.range(2)), 1};
  std::map<std::string, double> steps;
  double wall = 0;
  double processor = 0;
  for (auto _ : state) {
    StepClock ui;
    ui.listPath = project.listPath;
    AnalysisSettings settings;
    std::ostringstream summary;
    const BatchWork work{[&](RunInterface& ui, const AnalysisSettings& settings, ProjectSet& set) {
                           return compareProjectGroups(ui, settings, set, request, summary);
                         },
                         "Group comparison is finished", ProjectAccess::readOnly};
    const auto start = std::chrono::steady_clock::now();
    const double processorStart = processorSeconds();
    if (runBatch(ui, settings, work) != RunOutcome::finished) state.SkipWithError("the comparison did not finish");
    processor += processorSeconds() - processorStart;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto seconds = [&](int from, int to) {
      return std::chrono::duration<double>(ui.reached[to] - ui.reached[from]).count();
    };
    steps["1_set_up_and_score_s"] += std::chrono::duration<double>(ui.reached[30] - start).count();
    steps["2_group_file_s"] += seconds(30, 40);
    steps["3_rank_count_bootstrap_s"] += seconds(40, 70);
    steps["4_table_s"] += seconds(70, 100);
  }
  const double runs = static_cast<double>(state.iterations());
  for (const auto& [name, total] : steps) state.counters[name] = total / runs;
  state.counters["wall_s"] = wall / runs;
  state.counters["processor_s"] = processor / runs;
}

// examinees, items, replicates
BENCHMARK(CompareGroups)->Args({1'000'000, 50, 200})->Args({1'000'000, 50, 0})->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace marlowen

BENCHMARK_MAIN();
