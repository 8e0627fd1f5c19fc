// How often each check of the group comparison flags items, by simulation:
// 2 x 3,000 examinees, 20 items (15 multiple-choice, 5 scale items with
// answers scored 0 to 3), the focal group 0.5 SD lower on the trait, 20
// replications of each condition: no item differs; three multiple-choice
// items 0.6 harder for the focal group; one multiple-choice item whose
// curves cross at the focal group's mean; two scale items 0.6 harder for
// the focal group. Prints per condition and check the share of the items
// without a difference that it flags (class B or C) and the share of the
// differing items it finds. The goals: at most 5% of the items without a
// difference flagged by any check under impact alone; the uniform
// difference found in at least 90% by the areas and the logistic
// regression; the crossing item in at least 80% by the unsigned area or the
// non-uniform logistic test. A benchmark, not a test: it takes minutes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "groups/group_comparison.h"
#include "groups/random_draws.h"
#include "stats/display_grid.h"
#include "tests/support/item_records.h"

namespace marlowen {
namespace {

constexpr int choiceItems = 15;
constexpr int scaleItems = 5;
constexpr int itemCount = choiceItems + scaleItems;
constexpr int perGroup = 3000;
constexpr int replications = 20;
constexpr int replicates = 100;  // of the areas' bootstrap and tests
constexpr double impact = 0.5;   // the focal group's lower mean, in trait SD

enum class Condition { none, uniform, crossing, scale };

// Whether `item` differs between the groups in `condition`.
bool differs(Condition condition, int item) {
  switch (condition) {
    case Condition::none:
      return false;
    case Condition::uniform:
      return item < 3;
    case Condition::crossing:
      return item == 3;
    case Condition::scale:
      return item == choiceItems || item == choiceItems + 1;
  }
  return false;
}

double normal(RandomDraws& random) {
  const double u = 1.0 - random.uniform();
  return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * random.uniform());
}

double logistic(double x) { return 1.0 / (1.0 + std::exp(-x)); }

// One answer byte of an examinee at `trait` of group `focal` to `item`.
char answer(RandomDraws& random, Condition condition, int item, double trait, bool focal) {
  const bool shifted = focal && differs(condition, item);
  if (item < choiceItems) {
    // Right ('1') with a guessing floor of 0.2; the other three options evenly.
    double difficulty = -1.5 + 3.0 * item / (choiceItems - 1);
    double slope = 1.7;
    if (shifted && condition == Condition::uniform) difficulty += 0.6;
    if (condition == Condition::crossing && item == 3) {
      difficulty = -impact;  // both groups: the curves cross at the focal mean
      if (focal) slope = 0.6;
    }
    if (random.uniform() < 0.2 + 0.8 * logistic(slope * (trait - difficulty))) return '1';
    return static_cast<char>('2' + random.next() % 3);
  }
  // Graded answers 0..3 (codes 'a'..'d') with thresholds around the item's
  // location.
  const double location = -1.0 + 2.0 * (item - choiceItems) / (scaleItems - 1) + (shifted ? 0.6 : 0.0);
  const double u = random.uniform();
  int category = 0;
  for (const double step : {-1.0, 0.0, 1.0}) {
    if (u < logistic(1.5 * (trait - location - step))) ++category;
  }
  return static_cast<char>('a' + category);
}

struct Tally {
  int flagged = 0;
  int compared = 0;
  void add(bool flag) {
    flagged += flag;
    ++compared;
  }
  std::string rate() const { return compared == 0 ? "-" : std::to_string(100 * flagged / compared) + "%"; }
};

struct Check {
  const char* name;
  std::function<std::optional<bool>(const ItemDifference&)> flags;  // nullopt: the check does not apply
};

bool above(DifferenceClass c) { return c != DifferenceClass::a; }

const std::vector<Check>& checks() {
  static const std::vector<Check> all = {
      {"area class", [](const ItemDifference& r) -> std::optional<bool> { return above(*r.areaClass()); }},
      {"unsigned area class",
       [](const ItemDifference& r) -> std::optional<bool> { return above(*r.unsignedAreaClass); }},
      {"Mantel-Haenszel",
       [](const ItemDifference& r) -> std::optional<bool> {
         if (!r.mantelHaenszel) return std::nullopt;
         return above(r.mantelHaenszel->differenceClass);
       }},
      {"logistic class",
       [](const ItemDifference& r) -> std::optional<bool> {
         if (!r.logistic) return std::nullopt;
         return above(r.logistic->differenceClass);
       }},
      {"logistic uniform p<.05",
       [](const ItemDifference& r) -> std::optional<bool> {
         if (!r.logistic) return std::nullopt;
         return r.logistic->uniformP < 0.05;
       }},
      {"logistic non-uniform p<.05",
       [](const ItemDifference& r) -> std::optional<bool> {
         if (!r.logistic) return std::nullopt;
         return r.logistic->nonUniformP < 0.05;
       }},
      {"Mantel/SMD",
       [](const ItemDifference& r) -> std::optional<bool> {
         if (!r.ordered) return std::nullopt;
         return above(r.ordered->differenceClass);
       }},
      {"any check", [](const ItemDifference& r) -> std::optional<bool> { return differenceFound(r); }},
  };
  return all;
}

void SimulatedGroupChecks(benchmark::State& state) {
  const auto condition = static_cast<Condition>(state.range(0));
  const bool purify = state.range(1) != 0;
  testing::ItemRecords records;
  for (int i = 0; i < choiceItems; ++i) records.addMultipleChoice("1234", 0);
  for (int i = 0; i < scaleItems; ++i) records.add('L', 0, "abcd", {0, 1, 2, 3});
  const std::vector<float> grid = buildDisplayGrid(-2.5f, 2.5f, 51);
  const int examinees = 2 * perGroup;
  KernelWeights kernel;
  if (!buildKernelWeights(0.5f, grid, examinees, kernel)) state.SkipWithError("no kernel weights");
  GroupAssignment groups;
  groups.names = {"focal", "reference"};
  groups.sizes = {perGroup, perGroup};
  for (int e = 0; e < examinees; ++e) groups.groupOf.push_back(e < perGroup ? 0 : 1);

  std::vector<Tally> withoutDifference(checks().size());
  std::vector<Tally> withDifference(checks().size());
  int leftOut = 0;
  for (auto _ : state) {
    for (int replication = 0; replication < replications; ++replication) {
      RandomDraws random(1000 * static_cast<std::uint64_t>(state.range(0)) + replication + 1);
      std::string answers;
      std::vector<float> scores;
      for (int e = 0; e < examinees; ++e) {
        const bool focal = groups.groupOf[e] == 0;
        const double trait = normal(random) - (focal ? impact : 0.0);
        float score = 0.0f;
        for (int i = 0; i < itemCount; ++i) {
          const char code = answer(random, condition, i, trait, focal);
          answers += code;
          score += i < choiceItems ? (code == '1' ? 1.0f : 0.0f) : static_cast<float>(code - 'a');
        }
        scores.push_back(score);
      }
      const ResponseBytes responses(answers, scores.size(), itemCount);
      GroupComparison comparison;
      if (compareGroups(records.view(), scores, grid, kernel, responses, groups,
                        {1, replicates, static_cast<std::uint64_t>(replication + 1), false, purify},
                        comparison) != DataStatus::ok) {
        state.SkipWithError("the comparison did not finish");
        return;
      }
      for (const bool out : comparison.leftOut) leftOut += out;
      for (const ItemDifference& row : comparison.differences) {
        for (std::size_t c = 0; c < checks().size(); ++c) {
          if (const std::optional<bool> flag = checks()[c].flags(row)) {
            (differs(condition, static_cast<int>(row.item)) ? withDifference : withoutDifference)[c].add(*flag);
          }
        }
      }
    }
  }
  static const char* const names[] = {"no difference", "uniform, 3 items", "crossing, 1 item", "scale, 2 items"};
  std::printf("\n%s, purification %s: items left out of the matching per replication %.2f\n",
              names[state.range(0)], purify ? "on" : "off",
              static_cast<double>(leftOut) / replications / static_cast<double>(state.iterations()));
  std::printf("  %-28s %22s %18s\n", "check", "flagged without diff.", "found with diff.");
  for (std::size_t c = 0; c < checks().size(); ++c) {
    std::printf("  %-28s %22s %18s\n", checks()[c].name, withoutDifference[c].rate().c_str(),
                withDifference[c].rate().c_str());
  }
}

// condition, purification
BENCHMARK(SimulatedGroupChecks)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
}  // namespace marlowen

BENCHMARK_MAIN();
