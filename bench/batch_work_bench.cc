// The whole per-project work of a batch run on one large synthetic project
// (the project file and its data on disk, read, scored and ranked as a run
// does): the analysis with its result files and write-back, the analysis
// followed by the examinee file, and the smoothing suggestion; then the
// examinee file alone, from a finished analysis's ranking and curves. The
// suggestion's goal is at most 3 times the analysis; the examinee file's, at
// most 10 seconds beyond it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "app/analyze_project.h"
#include "app/batch_run.h"
#include "app/examinee_file_run.h"
#include "app/extra_result_files.h"
#include "app/smoothing_suggestion_run.h"
#include "bench/allocation_meter.h"
#include "project/project_items.h"
#include "result_files/examinee_file.h"
#include "stats/trait_estimate.h"
#include "tests/support/project_builder.h"
#include "tests/support/scripted_interface.h"
#include "tests/support/synthetic_project.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

// 40 multiple-choice and 10 scale items of four options, written once per
// size into the temporary folder and kept for the run.
const std::string& syntheticList(int examinees) {
  static std::map<int, std::string> made;
  std::string& listPath = made[examinees];
  if (!listPath.empty()) return listPath;
  const fs::path folder = fs::temp_directory_path() / ("marlowen-batch-bench-" + std::to_string(examinees));
  fs::create_directories(folder);
  const std::string base = (folder / "p").string();
  const testing::ProjectPlan plan = testing::mixedProject(40, 10, examinees, base);
  testing::writeFile(base + ".qv", testing::projectBytes(plan));
  testing::writeFile(base + ".exo", testing::simulateAnswers(plan.items, examinees, 17));
  listPath = (folder / "list.txt").string();
  testing::writeFile(listPath, base + ".qv\n");
  return listPath;
}

RunOutcome runOnce(const std::string& listPath, const BatchWork& work) {
  testing::ScriptedInterface ui;
  ui.listPath = listPath;
  ui.yesNoAnswers.assign(10, true);
  AnalysisSettings settings;
  return runBatch(ui, settings, work);
}

void measure(benchmark::State& state, const BatchWork& work) {
  const std::string& listPath = syntheticList(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bench::resetPeak();
    if (runOnce(listPath, work) != RunOutcome::finished) state.SkipWithError("the run did not finish");
  }
  state.counters["peak_heap_MB"] = static_cast<double>(bench::peakBytes()) / 1e6;
}

void Analysis(benchmark::State& state) { measure(state, analysisWork()); }

void AnalysisAndExamineeFile(benchmark::State& state) {
  BatchWork work = analysisWork();
  work.perProject = [](RunInterface& ui, const AnalysisSettings& settings, ProjectSet& project) {
    return analyzeWithExtraResultFiles(ui, settings, project, {.examineeScores = true});
  };
  measure(state, work);
}

void SmoothingSuggestion(benchmark::State& state) {
  std::ostringstream tables;
  measure(state, {[&tables](RunInterface& ui, const AnalysisSettings& settings, ProjectSet& project) {
                    return suggestSmoothing(ui, settings, project, tables);
                  },
                  "Smoothing suggestion is finished", ProjectAccess::readOnly});
}

// The examinee file alone: the response data read again, every trait
// estimated and every row written.
void ExamineeFileAlone(benchmark::State& state) {
  const std::string& listPath = syntheticList(static_cast<int>(state.range(0)));
  ProjectSet kept;
  AnalysedProject analysed;
  AnalysisSettings keptSettings;
  runOnce(listPath, {[&](RunInterface& ui, const AnalysisSettings& settings, ProjectSet& project) {
                       const Step step = analyzeProject(ui, settings, project,
                                                        [&analysed](const AnalysedProject& done, FileSet&) {
                                                          analysed = done;
                                                          return Step::goOn;
                                                        });
                       kept = project;
                       keptSettings = settings;
                       return step;
                     },
                     "done"});
  const ProjectItems items(kept.records.items, kept.records.options);
  const ResponseFile responses(kept.dataPath, kept.scores.size(), items.size());
  for (auto _ : state) {
    bench::resetPeak();
    AtomicFile target(examineeFilePath(kept), false);
    ExamineeFile file(target, {kept.scores, analysed.scoreOrder, analysed.normalScores});
    const DataStatus data =
        estimateExamineeTraits(responses, items, analysed.smoothed, keptSettings.normalDisplayValues,
                               [&file](std::uint64_t examinee, const ExamineeTrait& trait) { file.add(examinee, trait); });
    if (data != DataStatus::ok || !file.finish() || !target.commit()) state.SkipWithError("the examinee file was not written");
  }
  state.counters["peak_heap_MB"] = static_cast<double>(bench::peakBytes()) / 1e6;
}

BENCHMARK(Analysis)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(AnalysisAndExamineeFile)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(SmoothingSuggestion)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ExamineeFileAlone)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace marlowen

BENCHMARK_MAIN();
