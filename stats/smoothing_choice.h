#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "project/project_items.h"
#include "stats/answer_counts.h"
#include "stats/kernel_weights.h"

namespace marlowen {

// The leave-one-out cross-validated log-likelihood of the examinees' option
// choices under the option curves that `kernel` smooths from `counts` (one
// bin per display value of `kernel`). Each examinee's answer to an item is
// scored by that item's curves at the examinee's own display value, with the
// examinee taken out of its bin before smoothing:
//   sum over bins b, items i, codes c of N[b,i,c] * log max(floor, P-b,i,c),
//   P-b,i,c = m_c s'_c / sum over the item's options j of s'_j,
//   s'_c = sum over k of W[b,k] p'_k(c),
// where p'_k(c) is the share of bin k's examinees who gave code c, bin b
// counted without the examinee (an emptied bin has share 0), m_c the number of
// the item's options with code c, and floor is `probabilityFloor`. This is the
// run's smoothing (same weights and window, rescaled across the item's
// options) carried out in double precision, without the monotone adjustment.
// Answers that match no option are not scored but count in the bin sizes.
double leaveOneOutCriterion(const ProjectItems& items, const AnswerCounts& counts,
                            const KernelWeights& kernel);

// The criterion of one candidate smoothing parameter.
struct SmoothingScore {
  float smoothing = 0.0f;
  bool usable = false;     // false when the kernel weights are refused for it
  double criterion = 0.0;  // leaveOneOutCriterion; 0 when not usable
};

// Every candidate's criterion and the best of them.
struct SmoothingChoice {
  std::vector<SmoothingScore> candidates;
  std::uint64_t answerCount = 0;  // the answers scored: those that match an option
  // The usable candidate of highest criterion, the larger smoothing on a tie;
  // -1 when none is usable or no answer matches an option.
  int best = -1;
};

// The candidates 0.05, 0.10, ..., 1.50.
std::vector<float> candidateSmoothings();

// Scores every smoothing parameter of `candidates` with leaveOneOutCriterion
// on the kernel weights the run would build for it over the display grid
// `theta` (as many values as `counts` has bins).
SmoothingChoice chooseSmoothing(const ProjectItems& items, const AnswerCounts& counts,
                                std::span<const float> theta, std::span<const float> candidates);

// The normal-reference rule of thumb 1.06 n^(-1/5) for `examinees` (> 0)
// standard-normal scores.
double ruleOfThumbSmoothing(std::uint64_t examinees);

}  // namespace marlowen
