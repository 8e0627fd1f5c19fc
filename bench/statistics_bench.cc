// The statistics step of one project (scoring the response data, ranking,
// kernel weights, option curves, standard errors, expected total score) on
// large synthetic projects, beside the least work any method needs: one pass
// over the same data file counting, per item, each code's answers in each
// display bin. Beside them the item analysis, gathered along the counting
// pass as a run does and as one more pass over the same file. Reports the
// peak heap each allocated.
#include <benchmark/benchmark.h>

#include "bench/allocation_meter.h"
#include "bench/synthetic_project.h"
#include "project/project_items.h"
#include "project/response_data.h"
#include "stats/answer_counts.h"
#include "stats/display_grid.h"
#include "stats/expected_total.h"
#include "stats/item_statistics.h"
#include "stats/item_score_errors.h"
#include "stats/kernel_weights.h"
#include "stats/option_curves.h"
#include "stats/ranked_answers.h"
#include "stats/scoring.h"

namespace marlowen {
namespace {

constexpr int displayCount = 51;

using bench::SyntheticProject;
using bench::syntheticProject;

void reportMemory(benchmark::State& state, const SyntheticProject& project) {
  const double fileBytes = static_cast<double>(project.examinees) * project.records.items.size();
  state.counters["peak_heap_MB"] = static_cast<double>(bench::peakBytes()) / 1e6;
  state.counters["data_file_MB"] = fileBytes / 1e6;
}

void StatisticsStep(benchmark::State& state) {
  const SyntheticProject& project = syntheticProject(state.range(0), static_cast<int>(state.range(1)));
  const ProjectItems items = project.view();
  const std::vector<float> theta = buildDisplayGrid(-2.5f, 2.5f, displayCount);
  for (auto _ : state) {
    state.PauseTiming();
    bench::resetPeak();
    state.ResumeTiming();

    std::vector<float> scores(project.examinees);
    scoreDataFile(project.responses(), items, scores);
    KernelWeights kernel;
    buildKernelWeights(0.5f, theta, static_cast<std::uint32_t>(project.examinees), kernel);
    RankedAnswers ranked;
    countRankedAnswers(scores, theta, project.responses(), items, ranked);
    const AnswerCounts& counts = ranked.counts;
    const OptionCurves curves = buildOptionCurves(items, counts, kernel, false);
    benchmark::DoNotOptimize(computeItemScoreErrors(items, kernel, curves.smoothed));
    benchmark::DoNotOptimize(computeExpectedTotal(items, curves.smoothed, theta));
  }
  reportMemory(state, project);
}

// The reference: one pass over the data file counting, per item and display
// bin, the answers of each option code.
void CountingPass(benchmark::State& state) {
  const SyntheticProject& project = syntheticProject(state.range(0), static_cast<int>(state.range(1)));
  std::vector<std::uint8_t> bins(project.examinees);
  for (std::uint64_t e = 0; e < project.examinees; ++e) bins[e] = static_cast<std::uint8_t>(e * 7919 % displayCount);
  for (auto _ : state) {
    bench::resetPeak();
    AnswerCounts counts;
    countAnswers(project.responses(), project.view(), bins, displayCount, counts);
    benchmark::DoNotOptimize(counts.binSize(0));
  }
  reportMemory(state, project);
}

// The counting pass with the item analysis's sums gathered alongside, as a
// run that writes the item analysis counts (the test scores scored once,
// outside the timing), the sums finished into the item analysis.
void CountingPassWithItemAnalysis(benchmark::State& state) {
  const SyntheticProject& project = syntheticProject(state.range(0), static_cast<int>(state.range(1)));
  const ProjectItems items = project.view();
  std::vector<float> scores(project.examinees);
  scoreDataFile(project.responses(), items, scores);
  std::vector<std::uint8_t> bins(project.examinees);
  for (std::uint64_t e = 0; e < project.examinees; ++e) bins[e] = static_cast<std::uint8_t>(e * 7919 % displayCount);
  for (auto _ : state) {
    bench::resetPeak();
    const ResponseFile responses = project.responses();
    ItemAnalysisSums sums(items, scores, responses.partCount());
    AnswerCounts counts;
    countAnswers(responses, items, bins, displayCount, counts,
                 [&sums](int part, const unsigned char* records, std::size_t count, std::uint64_t first) {
                   sums.add(part, records, count, first);
                 });
    const ItemAnalysis analysis = sums.finish(items, RestScore::criterionMinusItem);
    benchmark::DoNotOptimize(analysis.test.alpha);
  }
  reportMemory(state, project);
}

// The item analysis: one pass over the data file with the test scores as
// the criterion (scored once, outside the timing).
void ItemAnalysisPass(benchmark::State& state) {
  const SyntheticProject& project = syntheticProject(state.range(0), static_cast<int>(state.range(1)));
  const ProjectItems items = project.view();
  std::vector<float> scores(project.examinees);
  scoreDataFile(project.responses(), items, scores);
  for (auto _ : state) {
    bench::resetPeak();
    ItemAnalysis analysis;
    analyseItems(project.responses(), items, scores, RestScore::criterionMinusItem, analysis);
    benchmark::DoNotOptimize(analysis.test.alpha);
  }
  reportMemory(state, project);
}

BENCHMARK(StatisticsStep)->Args({100'000, 50})->Args({1'000'000, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(CountingPass)->Args({100'000, 50})->Args({1'000'000, 50})->Args({1'000'000, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(CountingPassWithItemAnalysis)->Args({1'000'000, 50})->Args({1'000'000, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(ItemAnalysisPass)->Args({1'000'000, 50})->Args({1'000'000, 100})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marlowen

BENCHMARK_MAIN();
