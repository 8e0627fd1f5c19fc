#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "groups/group_assignment.h"
#include "groups/mantel_haenszel.h"
#include "project/project_items.h"
#include "project/response_data.h"
#include "stats/curve_table.h"
#include "stats/kernel_weights.h"

namespace marlowen {

struct ComparisonSettings {
  int reference = 0;       // the reference group: an index into the groups' names
  int replicates = 200;    // bootstrap replicates; below 2 no standard errors
  std::uint64_t seed = 1;  // of the bootstrap's generator
  bool monotoneRightAnswer = false;  // as the analysis makes the right-answer curves
};

// How one item differs between a focal group and the reference group.
struct ItemDifference {
  std::size_t item = 0;
  int focal = 0;  // an index into the groups' names
  // Sums over the display values of the focal group's share of examinees
  // there times the focal minus the reference group's expected item score
  // (signed), or its absolute value (unsigned); in item score units.
  double signedArea = 0.0;
  double unsignedArea = 0.0;
  // Bootstrap standard deviations of the two areas; nullopt with fewer than
  // 2 replicates.
  std::optional<double> signedAreaError;
  std::optional<double> unsignedAreaError;
  // Multiple-choice items only, over total-score strata; nullopt for other
  // items and where the odds ratio is not defined.
  std::optional<MantelHaenszel> mantelHaenszel;

  // The signed area differs from 0 by more than 1.96 bootstrap standard
  // errors (two-sided 5%).
  bool areaFlagged() const { return signedAreaError && std::abs(signedArea) > 1.96 * *signedAreaError; }
};

struct GroupComparison {
  std::vector<CurveTable<int>> curves;            // per group: every option's smoothed curve, thousandths
  std::vector<CurveTable<float>> expectedScores;  // per group: every item's expected score
  std::size_t strata = 0;                         // distinct total scores
  std::vector<ItemDifference> differences;        // item by item, the focal groups in name order
};

// Compares the groups of `groups` (one entry per examinee of `scores`, at
// least two groups) on one common scale: ranks all examinees by `scores` and
// bins them on `grid` as the analysis does (rankScores, binExaminees), counts
// each group's answers per display bin and per total score (two passes over
// `responses`, one record per examinee and one answer per item of `items`),
// estimates every group's option curves with `kernel` (built for `grid` and
// all examinees, as the analysis builds it) through finishItemCurves, and
// their expected item scores through computeExpectedTotal (`grid` at least 3
// values). Then, per item and focal group (every group but the reference):
// the weighted areas, their bootstrap standard errors (each replicate draws
// every group's examinees anew, with replacement, from its own binned
// counts: a multinomial draw per group and item over display bins and
// answers, from one RandomDraws started from the seed), and the
// Mantel-Haenszel statistics of multiple-choice items' right answers
// (right: the key option's code; wrong: any other answer). Returns how the
// reading ended; the result is complete only when it is ok.
DataStatus compareGroups(const ProjectItems& items, std::span<const float> scores, std::span<const float> grid,
                         const KernelWeights& kernel, const ResponseSource& responses, const GroupAssignment& groups,
                         const ComparisonSettings& settings, GroupComparison& result);

}  // namespace marlowen
