// The statistics step of one project (scoring the response data, ranking,
// kernel weights, option curves, standard errors, expected total score) on
// large synthetic projects, beside the least work any method needs: one pass
// over the same data file counting, per item, each code's answers in each
// display bin. Reports the peak heap each allocated.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "bench/allocation_meter.h"
#include "project/project_items.h"
#include "project/response_data.h"
#include "project/scoring.h"
#include "stats/answer_counts.h"
#include "stats/expected_total.h"
#include "stats/item_score_errors.h"
#include "stats/kernel_weights.h"
#include "stats/option_curves.h"
#include "stats/rank_scores.h"

namespace marlowen {
namespace {

constexpr int optionsPerItem = 4;
constexpr int displayCount = 51;

struct Project {
  std::string dataPath;
  std::vector<QVItems> items;
  std::vector<QVOptions> options;
  std::uint64_t examinees = 0;

  ProjectItems view() const { return ProjectItems(items, options); }
  ResponseFile responses() const { return ResponseFile(dataPath, examinees, items.size()); }
};

// Multiple-choice items of four options coded '1'..'4', answered by simulated
// examinees; the data file is written once per size and kept for the run.
const Project& syntheticProject(std::uint64_t examinees, int itemCount) {
  static std::map<std::pair<std::uint64_t, int>, Project> made;
  Project& project = made[{examinees, itemCount}];
  if (!project.dataPath.empty()) return project;
  project.examinees = examinees;
  project.dataPath = (std::filesystem::temp_directory_path() /
                      ("marlowen-bench-" + std::to_string(examinees) + "x" + std::to_string(itemCount) + ".exo"))
                         .string();
  project.items.resize(itemCount);
  for (int i = 0; i < itemCount; ++i) {
    project.items[i].optionCount = optionsPerItem;
    project.items[i].keyOption = i % optionsPerItem;
    for (int k = 0; k < optionsPerItem; ++k) {
      QVOptions option;
      option.code = static_cast<char>('1' + k);
      option.weight = k == i % optionsPerItem ? 1.0f : 0.0f;
      project.options.push_back(option);
    }
  }

  std::ofstream out(project.dataPath, std::ios::binary);
  std::uint64_t state = 88172645463325252ull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
  };
  std::string record(itemCount, ' ');
  for (std::uint64_t e = 0; e < examinees; ++e) {
    const double ability = std::sqrt(-2.0 * std::log(next() + 1e-300)) * std::cos(6.283185307 * next());
    for (int i = 0; i < itemCount; ++i) {
      const double difficulty = -1.5 + 3.0 * i / itemCount;
      const double right = 1.0 / (1.0 + std::exp(-1.7 * (ability - difficulty)));
      const int key = i % optionsPerItem;
      int chosen = key;
      if (next() >= right) chosen = (key + 1 + static_cast<int>(next() * (optionsPerItem - 1))) % optionsPerItem;
      record[i] = static_cast<char>('1' + chosen);
    }
    out.write(record.data(), itemCount);
  }
  return project;
}

void reportMemory(benchmark::State& state, const Project& project) {
  const double fileBytes = static_cast<double>(project.examinees) * project.items.size();
  state.counters["peak_heap_MB"] = static_cast<double>(bench::peakBytes()) / 1e6;
  state.counters["data_file_MB"] = fileBytes / 1e6;
}

void StatisticsStep(benchmark::State& state) {
  const Project& project = syntheticProject(state.range(0), static_cast<int>(state.range(1)));
  const ProjectItems items = project.view();
  std::vector<float> theta(displayCount);
  for (int k = 0; k < displayCount; ++k) theta[k] = -2.5f + 0.1f * k;
  for (auto _ : state) {
    state.PauseTiming();
    bench::resetPeak();
    state.ResumeTiming();

    std::vector<float> scores(project.examinees);
    scoreDataFile(project.responses(), items, scores);
    std::vector<int> order(project.examinees);
    std::vector<float> normalScores(project.examinees);
    std::array<float, 5> quantiles{};
    rankScores(scores, order, normalScores, quantiles);
    KernelWeights kernel;
    buildKernelWeights(0.5f, theta, static_cast<std::uint32_t>(project.examinees), kernel);
    AnswerCounts counts;
    countAnswers(project.responses(), items, binExaminees(theta, normalScores), displayCount, counts);
    const OptionCurves curves = buildOptionCurves(items, counts, kernel, false);
    benchmark::DoNotOptimize(computeItemScoreErrors(items, kernel, curves.smoothed));
    benchmark::DoNotOptimize(computeExpectedTotal(items, curves.smoothed, theta));
  }
  reportMemory(state, project);
}

// The reference: one pass over the data file counting, per item and display
// bin, the answers of each option code.
void CountingPass(benchmark::State& state) {
  const Project& project = syntheticProject(state.range(0), static_cast<int>(state.range(1)));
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

BENCHMARK(StatisticsStep)->Args({100'000, 50})->Args({1'000'000, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(CountingPass)->Args({100'000, 50})->Args({1'000'000, 100})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marlowen

BENCHMARK_MAIN();
