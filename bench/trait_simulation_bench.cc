// How well the examinees' trait estimates recover the trait their answers
// were drawn from, on multiple-choice tests simulated from a three-parameter
// logistic model and analysed as a run does (51 display values from -2.5 to
// 2.5, smoothing 0.5): 5,000 examinees by 40 items and 1,525 by 16, 10
// replications each. Per method (maximum likelihood, posterior mean, and the
// earlier estimate, the vertex of the parabola through the highest display
// value of the log-likelihood and its neighbours, with its curvature as the
// error) it reports as counters, pooled over the replications:
//   coverage     the share of estimates with an error whose +-1.96 error
//                interval holds the true trait (goal 0.93 to 0.97)
//   with_error   the share of examinees that have an error at all
//   se_ratio     the largest over raw scores of the largest error within the
//                score over the smallest (goal at most 3), scores held by at
//                least 5 examinees with an error
//   r_true       the correlation of the estimate with the true trait, over
//                every examinee with an estimate
// and r_mle_previous, the correlation of the maximum-likelihood estimate with
// the earlier one (goal at least 0.999). The time is that of one
// replication's simulation, analysis and three estimates.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "project/project_items.h"
#include "project/response_data.h"
#include "stats/display_grid.h"
#include "stats/kernel_weights.h"
#include "stats/option_curves.h"
#include "stats/ranked_answers.h"
#include "stats/scoring.h"
#include "stats/trait_estimate.h"

namespace marlowen {
namespace {

constexpr int displayCount = 51;
constexpr int replications = 10;
constexpr char codes[] = "abcd";

// A test of four-option items whose right answers follow the
// three-parameter logistic model P(t) = c + (1 - c) / (1 + exp(-1.7 a (t - b)))
// with a from 0.6 to 2.0, b standard normal and c from 0.10 to 0.30; a wrong
// answer is any of the three other options alike.
struct SimulatedTest {
  std::vector<QVItems> items;
  std::vector<QVOptions> options;
  std::string answers;
  std::vector<double> traits;
  std::vector<int> rawScores;
};

SimulatedTest simulate(int examinees, int itemCount, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::normal_distribution<double> normal(0.0, 1.0);
  SimulatedTest test;
  struct Logistic {
    double a, b, c;
  };
  std::vector<Logistic> model;
  for (int i = 0; i < itemCount; ++i) {
    QVItems& item = test.items.emplace_back();
    item.itemType = 'M';
    item.optionCount = 4;
    item.keyOption = static_cast<int>(random() % 4);
    for (int o = 0; o < 4; ++o) {
      QVOptions& option = test.options.emplace_back();
      option.code = codes[o];
      option.weight = o == item.keyOption ? 1.0f : 0.0f;
    }
    model.push_back({0.6 + 1.4 * uniform(random), normal(random), 0.1 + 0.2 * uniform(random)});
  }
  for (int e = 0; e < examinees; ++e) {
    const double t = normal(random);
    test.traits.push_back(t);
    int score = 0;
    for (int i = 0; i < itemCount; ++i) {
      const Logistic& m = model[static_cast<std::size_t>(i)];
      const int key = test.items[static_cast<std::size_t>(i)].keyOption;
      const double right = m.c + (1.0 - m.c) / (1.0 + std::exp(-1.7 * m.a * (t - m.b)));
      if (uniform(random) < right) {
        test.answers.push_back(codes[key]);
        ++score;
      } else {
        const int wrong = static_cast<int>(random() % 3);
        test.answers.push_back(codes[wrong >= key ? wrong + 1 : wrong]);
      }
    }
    test.rawScores.push_back(score);
  }
  return test;
}

// The earlier estimate: the vertex of the parabola through the highest
// display value of the log-likelihood at the display values and its two
// neighbours, its curvature giving the error; none at an end.
TraitEstimate parabolaEstimate(const AnswerLogLikelihoods& table, const unsigned char* answers,
                               std::span<const float> theta) {
  const int d = table.displayCount();
  std::vector<double> logLikelihood(static_cast<std::size_t>(d), 0.0);
  for (std::size_t i = 0; i < table.itemCount(); ++i) {
    const double* row = table.row(i, answers[i]);
    if (row == nullptr) continue;
    for (int k = 0; k < d; ++k) logLikelihood[static_cast<std::size_t>(k)] += row[k];
  }
  const auto top = static_cast<int>(std::max_element(logLikelihood.begin(), logLikelihood.end()) - logLikelihood.begin());
  TraitEstimate estimate;
  estimate.trait = theta[static_cast<std::size_t>(top)];
  if (top == 0 || top == d - 1) return estimate;
  const auto k = static_cast<std::size_t>(top);
  const double x0 = theta[k - 1], x1 = theta[k], x2 = theta[k + 1];
  const double d1 = (logLikelihood[k] - logLikelihood[k - 1]) / (x1 - x0);
  const double d2 = (logLikelihood[k + 1] - logLikelihood[k]) / (x2 - x1);
  const double a = (d2 - d1) / (x2 - x0);
  estimate.maximum = TraitMaximum::inside;
  if (a < 0.0) {
    estimate.trait = std::clamp((x0 + x1) / 2.0 - d1 / (2.0 * a), x0, x2);
    estimate.standardError = 1.0 / std::sqrt(-2.0 * a);
  }
  return estimate;
}

double correlation(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(x.size());
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sx += x[i];
    sy += y[i];
    sxx += x[i] * x[i];
    syy += y[i] * y[i];
    sxy += x[i] * y[i];
  }
  return (sxy - sx * sy / n) / std::sqrt((sxx - sx * sx / n) * (syy - sy * sy / n));
}

// The pooled figures of one method.
struct MethodFigures {
  std::uint64_t withError = 0, covered = 0, examinees = 0;
  double worstRatio = 0.0;
  std::vector<double> estimates, truth;

  void add(const TraitEstimate& estimate, double trait) {
    ++examinees;
    if (std::isnan(estimate.trait)) return;
    estimates.push_back(estimate.trait);
    truth.push_back(trait);
    if (!std::isfinite(estimate.standardError)) return;
    ++withError;
    covered += std::abs(estimate.trait - trait) <= 1.96 * estimate.standardError;
  }
  // The ratio of the largest to the smallest error within each raw score of
  // one replication.
  void addRatios(const std::vector<TraitEstimate>& estimates, const std::vector<int>& rawScores) {
    std::map<int, std::vector<double>> errors;
    for (std::size_t e = 0; e < estimates.size(); ++e) {
      if (std::isfinite(estimates[e].standardError)) errors[rawScores[e]].push_back(estimates[e].standardError);
    }
    for (const auto& [score, list] : errors) {
      if (list.size() < 5) continue;
      const auto [low, high] = std::minmax_element(list.begin(), list.end());
      worstRatio = std::max(worstRatio, *high / *low);
    }
  }
  void report(benchmark::State& state, const std::string& name) const {
    state.counters[name + "_coverage"] = static_cast<double>(covered) / static_cast<double>(withError);
    state.counters[name + "_with_error"] = static_cast<double>(withError) / static_cast<double>(examinees);
    state.counters[name + "_se_ratio"] = worstRatio;
    state.counters[name + "_r_true"] = correlation(estimates, truth);
  }
};

void TraitRecovery(benchmark::State& state) {
  const int examinees = static_cast<int>(state.range(0));
  const int itemCount = static_cast<int>(state.range(1));
  const std::vector<float> theta = buildDisplayGrid(-2.5f, 2.5f, displayCount);
  MethodFigures mle, eap, previous;
  std::vector<double> mleTraits, previousTraits;
  for (auto _ : state) {
    for (int replication = 0; replication < replications; ++replication) {
      const SimulatedTest test = simulate(examinees, itemCount, 1000u * itemCount + replication);
      const ProjectItems items(test.items, test.options);
      const ResponseBytes responses(test.answers, static_cast<std::uint64_t>(examinees), items.size());
      std::vector<float> scores(static_cast<std::size_t>(examinees));
      scoreDataFile(responses, items, scores);
      RankedAnswers ranked;
      countRankedAnswers(scores, theta, responses, items, ranked);
      KernelWeights kernel;
      buildKernelWeights(0.5f, theta, static_cast<std::uint32_t>(examinees), kernel);
      const OptionCurves curves = buildOptionCurves(items, ranked.counts, kernel, false);
      const AnswerLogLikelihoods table(items, curves.smoothed);
      std::vector<double> work(2 * theta.size());
      std::vector<TraitEstimate> byMle, byEap, byPrevious;
      for (int e = 0; e < examinees; ++e) {
        const auto* answers =
            reinterpret_cast<const unsigned char*>(test.answers.data()) + static_cast<std::size_t>(e) * itemCount;
        byMle.push_back(estimateTrait(table, answers, theta, work));
        byEap.push_back(estimateTrait(table, answers, theta, work, TraitMethod::expectedPosterior));
        byPrevious.push_back(parabolaEstimate(table, answers, theta));
        const double trait = test.traits[static_cast<std::size_t>(e)];
        mle.add(byMle.back(), trait);
        eap.add(byEap.back(), trait);
        previous.add(byPrevious.back(), trait);
        mleTraits.push_back(byMle.back().trait);
        previousTraits.push_back(byPrevious.back().trait);
      }
      mle.addRatios(byMle, test.rawScores);
      eap.addRatios(byEap, test.rawScores);
      previous.addRatios(byPrevious, test.rawScores);
    }
  }
  mle.report(state, "mle");
  eap.report(state, "eap");
  previous.report(state, "previous");
  state.counters["r_mle_previous"] = correlation(mleTraits, previousTraits);
}

BENCHMARK(TraitRecovery)->Args({5000, 40})->Args({1525, 16})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace marlowen

BENCHMARK_MAIN();
