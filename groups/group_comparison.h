#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "groups/group_assignment.h"
#include "groups/logistic_dif.h"
#include "groups/mantel_haenszel.h"
#include "groups/ordered_answers.h"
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
  // Compare again on a total score without the items found to differ; only
  // where `scores` are the response data's own sums of option weights.
  bool purify = true;
};

// The most comparisons after the first that purification makes.
inline constexpr int maxPurificationRounds = 3;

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
  // The tests of the two areas: the share of replicates drawn without any
  // difference between the groups whose area is at least as large (the
  // signed one by its absolute value), counting the observed one; and each
  // area's class by classifyArea. nullopt with fewer than 2 replicates.
  std::optional<double> signedAreaP;
  std::optional<double> unsignedAreaP;
  std::optional<DifferenceClass> signedAreaClass;
  std::optional<DifferenceClass> unsignedAreaClass;
  // Multiple-choice items only, over total-score strata; nullopt for other
  // items and where the odds ratio is not defined.
  std::optional<MantelHaenszel> mantelHaenszel;
  // Multiple-choice items only: the logistic regression of the right answer
  // on the total score and the group; nullopt for other items and where it
  // is not defined.
  std::optional<LogisticDif> logistic;
  // Scale items only, over total-score strata, on the option weights of the
  // answers that match an option; nullopt for multiple-choice items and
  // where the test is not defined.
  std::optional<OrderedDifference> ordered;

  // The item's area class: the larger of the two areas' classes; nullopt
  // without their tests. The unsigned area alone finds curves that cross.
  std::optional<DifferenceClass> areaClass() const {
    if (!signedAreaClass || !unsignedAreaClass) return std::nullopt;
    return std::max(*signedAreaClass, *unsignedAreaClass);
  }
};

struct GroupComparison {
  std::vector<CurveTable<int>> curves;            // per group: every option's smoothed curve, thousandths
  std::vector<CurveTable<float>> expectedScores;  // per group: every item's expected score
  std::size_t strata = 0;                         // distinct matching scores
  std::vector<ItemDifference> differences;        // item by item, the focal groups in name order
  // Per item: whether it was left out of the matching score.
  std::vector<bool> leftOut;
  int rounds = 1;  // comparisons made, the first on the whole score included
};

// Whether any check classes `row` B or C.
bool differenceFound(const ItemDifference& row);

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
// Mantel-Haenszel statistics and the logistic regression of multiple-choice
// items' right answers (right: the key option's code; wrong: any other
// answer) and Mantel's test with the standardized mean difference of scale
// items, all over the strata of equal total score. The areas' tests draw
// as many replicates again without a difference: every group keeps its
// number of examinees in each display bin, and they answer as all groups'
// examinees of that bin together do (a multinomial draw per group, item and
// bin from the pooled counts), from a second generator started from the
// seed.
// With `settings.purify`, as long as some check classes an item B or C
// (differenceFound, for any focal group): every examinee is scored anew
// without those items (scoreDataFile, one more pass over `responses`) and
// everything above is done again on that matching score, at most
// maxPurificationRounds times, stopping when a comparison finds exactly the
// items that its matching score left out, or when the items found are more
// than half of all (a matching score of the rest would say little) or the
// score without them does not vary; the result is the last comparison made,
// with the items its matching score left out, and only it gets the
// bootstrap. Returns how the reading ended; the result is complete only
// when it is ok.
DataStatus compareGroups(const ProjectItems& items, std::span<const float> scores, std::span<const float> grid,
                         const KernelWeights& kernel, const ResponseSource& responses, const GroupAssignment& groups,
                         const ComparisonSettings& settings, GroupComparison& result);

}  // namespace marlowen
