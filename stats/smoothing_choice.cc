/*
 * Chooses a smoothing parameter by how well the option curves it yields predict each examinee's
 * answers once that examinee is left out. For each candidate, chooseSmoothing refills one shared
 * KernelWeights and, if the weights are usable, has leaveOneOutCriterion score them. The criterion
 * works from bin counts alone, since examinees of one bin who gave the same code contribute equal
 * terms. Both it and the answer total rely on codesOf, which merges an item's options that share a
 * code.
 */
#include "stats/smoothing_choice.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "stats/probability_floor.h"

namespace marlowen {
namespace {

// The distinct answer codes of one item: for each, the first option that has
// it and how many of the item's options have it.
struct ItemCodes {
  std::vector<int> option;  // index among all options
  std::vector<int> multiplicity;
};

// With firstOption 10 and codes x, y, x this gives option {10, 11} and multiplicity {2, 1}.
ItemCodes codesOf(const ItemView& item) {
  ItemCodes codes;
  for (int j = 0; j < item.optionCount(); ++j) {
    const char code = item.options[j].code;
    int earlier = 0;
    while (earlier < j && item.options[earlier].code != code) ++earlier;
    if (earlier == j) {
      codes.option.push_back(static_cast<int>(item.firstOption) + j);
      codes.multiplicity.push_back(1);
    } else {
      const int first = static_cast<int>(item.firstOption) + earlier;
      // The search always succeeds: `earlier` is the lowest option with this code, so it was
      // pushed when the loop reached it.
      const auto at = std::find(codes.option.begin(), codes.option.end(), first);
      ++codes.multiplicity[at - codes.option.begin()];
    }
  }
  return codes;
}

// Reads one option per distinct code, so answers to a shared code enter the total once.
std::uint64_t scoredAnswers(const ProjectItems& items, const AnswerCounts& counts) {
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (const int option : codesOf(items[i]).option) {
      for (int b = 0; b < counts.binCount(); ++b) total += counts.chosen(static_cast<int>(i), b, option);
    }
  }
  return total;
}

}  // namespace

double leaveOneOutCriterion(const ProjectItems& items, const AnswerCounts& counts,
                            const KernelWeights& kernel) {
  const int d = kernel.displayCount();
  assert(counts.binCount() == d);
  double criterion = 0.0;
  std::vector<double> chosen, share, smoothed;  // [code * d + bin]
  std::vector<double> total(d);                 // sum over options of the smoothed values
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemCodes codes = codesOf(items[i]);
    const int codeCount = static_cast<int>(codes.option.size());
    chosen.assign(static_cast<std::size_t>(codeCount) * d, 0.0);
    share.assign(chosen.size(), 0.0);
    smoothed.assign(chosen.size(), 0.0);
    std::fill(total.begin(), total.end(), 0.0);
    for (int u = 0; u < codeCount; ++u) {
      double* n = &chosen[static_cast<std::size_t>(u) * d];
      double* p = &share[static_cast<std::size_t>(u) * d];
      double* s = &smoothed[static_cast<std::size_t>(u) * d];
      for (int k = 0; k < d; ++k) {
        n[k] = counts.chosen(static_cast<int>(i), k, codes.option[u]);
        const std::uint32_t size = counts.binSize(k);
        p[k] = size == 0 ? 0.0 : n[k] / size;
      }
      for (int q = 0; q < d; ++q) {
        double sum = 0.0;
        for (int k = kernel.first[q]; k <= kernel.last[q]; ++k) sum += kernel.at(q, k) * p[k];
        s[q] = sum;
        // A shared code's curve counts once for each option that has it, which makes the total a
        // sum over options.
        total[q] += codes.multiplicity[u] * sum;
      }
    }
    // Taking one examinee who gave code u out of bin b changes only bin b's
    // shares, and only through the weight of bin b in its own row.
    for (int b = 0; b < d; ++b) {
      const double size = counts.binSize(b);
      double optionChoices = 0.0;  // sum over options of their code's count
      for (int u = 0; u < codeCount; ++u) optionChoices += codes.multiplicity[u] * chosen[u * d + b];
      // Past this check the bin holds at least one examinee, so the division by `size` below is
      // never by zero.
      if (optionChoices == 0.0) continue;
      const double own = kernel.at(b, b);
      const double rest = size - 1.0;
      for (int u = 0; u < codeCount; ++u) {
        const double n = chosen[u * d + b];
        if (n == 0.0) continue;
        const double m = codes.multiplicity[u];
        // If 3 of a bin's 4 examinees gave the code, the share falls from 3/4 to 2/3; with an own
        // weight of 0.5, a smoothed value of 0.7 becomes about 0.658. The examinee's answer
        // matches m options, so the total loses m choices, not one.
        const double shareWithout = rest > 0.0 ? (n - 1.0) / rest : 0.0;
        const double totalShareWithout = rest > 0.0 ? (optionChoices - m) / rest : 0.0;
        const double code = smoothed[u * d + b] + own * (shareWithout - share[u * d + b]);
        const double all = total[b] + own * (totalShareWithout - optionChoices / size);
        // Rounding in the subtraction can leave a value at or slightly below 0; it becomes
        // probability 0, and the floor then keeps the logarithm finite.
        const double probability = code > 0.0 && all > 0.0 ? m * code / all : 0.0;
        criterion += n * std::log(std::max(probability, probabilityFloor));
      }
    }
  }
  return criterion;
}

std::vector<float> candidateSmoothings() {
  std::vector<float> candidates;
  // Dividing afresh for each k avoids the drift of repeatedly adding 0.05; k = 10 gives exactly
  // 0.5.
  for (int k = 1; k <= 30; ++k) candidates.push_back(static_cast<float>(k / 20.0));
  return candidates;
}

SmoothingChoice chooseSmoothing(const ProjectItems& items, const AnswerCounts& counts,
                                std::span<const float> theta, std::span<const float> candidates) {
  assert(static_cast<int>(theta.size()) == counts.binCount());
  std::uint32_t examinees = 0;
  for (int b = 0; b < counts.binCount(); ++b) examinees += counts.binSize(b);
  SmoothingChoice choice;
  choice.answerCount = scoredAnswers(items, counts);
  KernelWeights kernel;
  for (const float h : candidates) {
    SmoothingScore score{h, buildKernelWeights(h, theta, examinees, kernel), 0.0};
    if (score.usable) score.criterion = leaveOneOutCriterion(items, counts, kernel);
    // Refused candidates are stored too, so positions here, and `best`, match those in the
    // `candidates` argument.
    choice.candidates.push_back(score);
  }
  // Without this return every usable criterion would be 0, and the tie rule would pick the largest
  // smoothing.
  if (choice.answerCount == 0) return choice;  // nothing to predict: no best
  for (std::size_t c = 0; c < choice.candidates.size(); ++c) {
    const SmoothingScore& score = choice.candidates[c];
    if (!score.usable) continue;
    if (choice.best >= 0) {
      const SmoothingScore& best = choice.candidates[choice.best];
      if (score.criterion < best.criterion) continue;
      if (score.criterion == best.criterion && score.smoothing < best.smoothing) continue;
    }
    choice.best = static_cast<int>(c);
  }
  return choice;
}

double ruleOfThumbSmoothing(std::uint64_t examinees) {
  // Zero examinees would make the power infinite.
  assert(examinees > 0);
  return 1.06 * std::pow(static_cast<double>(examinees), -0.2);
}

}  // namespace marlowen
