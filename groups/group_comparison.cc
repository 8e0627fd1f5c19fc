/*
 * Finds items that work differently for a focal and the reference group once examinees are matched
 * on a score. compareOnce counts answers per group and display bin, from which it builds curves
 * and areas, and per group and distinct score, which feed the Mantel-Haenszel, logistic and Mantel
 * tests. compareGroups runs it, rescores the examinees without the items found and runs it again
 * until its loop stops, then calls bootstrapErrors on the comparison that stands. Counting,
 * pooling and drawing all share one cell numbering, group * cells per group + bin or stratum, so a
 * change to it must reach all of them.
 */
#include "groups/group_comparison.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

#include "groups/area_class.h"
#include "groups/cell_counts.h"
#include "groups/random_draws.h"
#include "stats/answer_counts.h"
#include "stats/expected_total.h"
#include "stats/option_curves.h"
#include "stats/rank_scores.h"
#include "stats/scoring.h"

namespace marlowen {
namespace {

// Every option's smoothed curve of group `group`, whose display bin k is
// cell group * D + k of `counts`.
CurveTable<int> groupCurves(const ProjectItems& items, const KernelWeights& kernel, bool monotoneRightAnswer,
                            const CellCounts& counts, int group) {
  const int d = kernel.displayCount();
  // The cast comes before the product so that it is computed in std::size_t rather than int. With
  // 51 display bins, group 1 starts at cell 51 and its bin 7 is cell 58.
  const std::size_t firstCell = static_cast<std::size_t>(group) * d;
  // Both tables have one row per option of the whole project, so an item's options are the block
  // of rows that starts at its firstOption.
  CurveTable<int> binned(items.optionTotal(), d);
  CurveTable<int> smoothed(items.optionTotal(), d);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemView& item = items[i];
    const int optionCount = item.optionCount();
    for (int j = 0; j < optionCount; ++j) {
      const std::span<int> row = binned.row(item.firstOption + j);
      for (int k = 0; k < d; ++k) {
        // The denominator is asked for per item as well as per cell, because in a bootstrap
        // replicate the items are drawn separately and one bin can then hold different numbers for
        // different items.
        row[k] = binnedProportion(counts.chosen(firstCell + k, i, item.firstOption + j),
                                  counts.cellSize(firstCell + k, i));
      }
    }
    // This waits until all options of the item are binned, as it takes the item's rows as one
    // block.
    finishItemCurves(item, kernel, monotoneRightAnswer, binned.block(item.firstOption, optionCount),
                     smoothed.block(item.firstOption, optionCount));
  }
  return smoothed;
}

// Gaps of opposite sign cancel in the signed area but add up in the unsigned one. With 30 and 10
// focal examinees in two bins and gaps of 0.2 and -0.4, the signed area is (6 - 4) / 40 = 0.05 and
// the unsigned one (6 + 4) / 40 = 0.25.
struct Areas {
  double signedArea = 0.0;
  double unsignedArea = 0.0;
};

// The areas of item `item` between `focal` and `reference`, weighted by the
// focal group's share of examinees in each display bin of `counts`.
Areas weightedAreas(const CellCounts& counts, std::size_t item, int focal, std::span<const float> focalScores,
                    std::span<const float> referenceScores) {
  const std::size_t d = focalScores.size();
  const std::size_t firstCell = static_cast<std::size_t>(focal) * d;
  double size = 0.0;
  Areas areas;
  for (std::size_t k = 0; k < d; ++k) {
    const double n = counts.cellSize(firstCell + k, item);
    const double gap = static_cast<double>(focalScores[k]) - referenceScores[k];
    size += n;
    areas.signedArea += n * gap;
    areas.unsignedArea += n * std::fabs(gap);
  }
  // With no focal examinees both sums are still zero, and they stay zero instead of becoming 0 /
  // 0.
  if (size > 0.0) {
    areas.signedArea /= size;
    areas.unsignedArea /= size;
  }
  return areas;
}

// The areas of every row of `result` in a replicate whose examinees `drawn`
// counts per group and display bin: each group's curves smoothed anew from
// them. `scoresOf` is work space, one table per group.
std::vector<Areas> replicateAreas(const ProjectItems& items, std::span<const float> grid, const KernelWeights& kernel,
                                  const ComparisonSettings& settings, const CellCounts& drawn,
                                  const GroupComparison& result, std::vector<CurveTable<float>>& scoresOf) {
  // All groups' scores must be ready before the rows are gone through, since a row needs its focal
  // group's table and the reference group's.
  for (std::size_t g = 0; g < scoresOf.size(); ++g) {
    scoresOf[g] = computeExpectedTotal(items,
                                       groupCurves(items, kernel, settings.monotoneRightAnswer, drawn,
                                                   static_cast<int>(g)),
                                       grid)
                      .itemScores;
  }
  std::vector<Areas> areas;
  areas.reserve(result.differences.size());
  // Only the item and focal group of each row are read from `result`, not its areas. The returned
  // areas keep the order of the rows, which lets callers pair them by index.
  for (const ItemDifference& difference : result.differences) {
    // The weights come from `drawn` too, so a replicate that moves focal examinees between bins
    // changes the weighting along with the curves.
    areas.push_back(weightedAreas(drawn, difference.item, difference.focal,
                                  scoresOf[difference.focal].row(difference.item),
                                  scoresOf[settings.reference].row(difference.item)));
  }
  return areas;
}

// All examinees of every group drawn anew from `observed` into `drawn`
// (same layout): per group and item one multinomial draw over the item's
// display bins and answer categories.
void drawReplicate(RandomDraws& random, const CellCounts& observed, const GroupAssignment& groups, int displayCount,
                   CellCounts& drawn, std::vector<std::uint32_t>& from, std::vector<std::uint32_t>& to) {
  const AnswerCategories& categories = observed.categories;
  for (std::size_t g = 0; g < groups.names.size(); ++g) {
    const std::size_t firstCell = g * displayCount;
    for (std::size_t i = 0; i < categories.countOfItem.size(); ++i) {
      const std::size_t width = categories.countOfItem[i];
      const std::size_t offset = categories.firstOfItem[i];
      // The two buffers belong to the caller and are resized per item, so their memory is reused
      // across items and replicates. An item with 5 categories and 51 bins has 255 possible
      // outcomes.
      from.resize(width * displayCount);
      to.resize(from.size());
      // An item's categories are adjacent within one cell, but the next bin's lie perCell entries
      // further on. They are gathered into one contiguous array for the draw and spread out again
      // afterwards.
      for (int k = 0; k < displayCount; ++k) {
        const std::uint32_t* row = observed.counts.data() + (firstCell + k) * categories.perCell + offset;
        std::copy(row, row + width, from.begin() + static_cast<std::ptrdiff_t>(k * width));
      }
      // Bin and answer are drawn together, so the number of examinees in a bin varies between
      // replicates and only the group's total is fixed. This is the difference from
      // drawNullReplicate, which fixes the number in each bin.
      drawMultinomial(random, groups.sizes[g], from, to);
      for (int k = 0; k < displayCount; ++k) {
        std::uint32_t* row = drawn.counts.data() + (firstCell + k) * categories.perCell + offset;
        std::copy(to.begin() + static_cast<std::ptrdiff_t>(k * width),
                  to.begin() + static_cast<std::ptrdiff_t>((k + 1) * width), row);
      }
    }
  }
}

// Every group's examinees drawn anew from `observed` into `drawn` as if no
// group differed: per group, item and display bin as many as it holds,
// answering as `pooled` (every group's examinees of that bin together) does.
void drawNullReplicate(RandomDraws& random, const CellCounts& observed, const CellCounts& pooled,
                       std::size_t groupCount, int displayCount, CellCounts& drawn) {
  const AnswerCategories& categories = observed.categories;
  for (std::size_t g = 0; g < groupCount; ++g) {
    for (int k = 0; k < displayCount; ++k) {
      const std::size_t cell = g * displayCount + k;
      for (std::size_t i = 0; i < categories.countOfItem.size(); ++i) {
        const std::size_t offset = cell * categories.perCell + categories.firstOfItem[i];
        // The draw writes straight into `drawn`, because here the outcomes are the categories of a
        // single cell, which are already adjacent.
        const std::span<std::uint32_t> to(drawn.counts.data() + offset, categories.countOfItem[i]);
        // The pooled bin includes this group's own answers, so a bin in which the group has
        // examinees also has answers to draw from.
        drawMultinomial(random, observed.cellSize(cell, i), pooled.of(static_cast<std::size_t>(k), i), to);
      }
    }
  }
}

// The counts of every group's display bin k summed into cell k.
CellCounts pooledOverGroups(const CellCounts& counts, std::size_t groupCount, int displayCount) {
  CellCounts pooled;
  pooled.categories = counts.categories;
  pooled.cellCount = static_cast<std::size_t>(displayCount);
  // This is the size of one group's whole block of counts. A group's bins are consecutive cells,
  // so the blocks can be added entry by entry without looking at bins or items.
  const std::size_t width = counts.categories.perCell * displayCount;
  pooled.counts.assign(width, 0);
  for (std::size_t g = 0; g < groupCount; ++g) {
    for (std::size_t c = 0; c < width; ++c) pooled.counts[c] += counts.counts[g * width + c];
  }
  return pooled;
}

// The option weight of each answer category of item `item` that matches an
// option (the first option of a category gives its weight).
std::vector<double> categoryWeights(const ProjectItems& items, const AnswerCategories& categories, std::size_t item) {
  const ItemView& view = items[item];
  // The last category is left out of the weights: it takes the answers that match no option and so
  // has no weight.
  std::vector<double> weights(static_cast<std::size_t>(categories.countOfItem[item] - 1), 0.0);
  // Going backwards makes the first option of a category write last and win. If options 0 and 2
  // share a category, the weight of option 2 is stored first and then replaced by that of option
  // 0.
  for (int j = view.optionCount() - 1; j >= 0; --j) {
    weights[static_cast<std::size_t>(categories.ofOption[view.firstOption + j])] = view.options[j].weight;
  }
  return weights;
}

// Item `item`'s right answers of the focal and the reference group per
// stratum of `counts` (cell group * strata + stratum), checked by
// Mantel-Haenszel and by logistic regression into `row`.
void checkRightAnswers(const ProjectItems& items, const CellCounts& counts, std::span<const float> strata,
                       int reference, ItemDifference& row) {
  const std::size_t s = strata.size();
  const std::size_t i = row.item;
  // Options are counted across the whole project, so the item's key, a position within the item,
  // is moved by its firstOption.
  const std::size_t key = items[i].firstOption + items[i].key();
  std::vector<RightWrongTable> tables(s);
  std::vector<ScoreCell> cells;
  cells.reserve(2 * s);
  for (std::size_t k = 0; k < s; ++k) {
    const std::size_t referenceCell = static_cast<std::size_t>(reference) * s + k;
    const std::size_t focalCell = static_cast<std::size_t>(row.focal) * s + k;
    const double referenceRight = counts.chosen(referenceCell, i, key);
    const double focalRight = counts.chosen(focalCell, i, key);
    const double referenceCount = counts.cellSize(referenceCell, i);
    const double focalCount = counts.cellSize(focalCell, i);
    // Wrong answers are those that remain after the right ones, so an answer matching no option
    // counts as wrong here. With 40 examinees in a cell and 25 right, 15 are wrong.
    tables[k] = {referenceRight, referenceCount - referenceRight, focalRight, focalCount - focalRight};
    // The flag marks the focal group. Both cells are added even when a stratum holds nobody from
    // one group, so a count of zero does reach logisticDif.
    cells.push_back({strata[k], false, referenceRight, referenceCount});
    cells.push_back({strata[k], true, focalRight, focalCount});
  }
  row.mantelHaenszel = mantelHaenszel(tables);
  row.logistic = logisticDif(cells);
}

// Scale item `item`'s scores of the focal and the reference group per
// stratum of `counts`, checked by Mantel's test into `row`; answers that
// match no option count nowhere.
void checkOrderedAnswers(const ProjectItems& items, const CellCounts& counts, std::size_t strataCount,
                         int reference, ItemDifference& row) {
  const std::vector<double> weights = categoryWeights(items, counts.categories, row.item);
  std::vector<ScoreStratum> strata(strataCount);
  double n = 0.0;
  double sum = 0.0;
  double squares = 0.0;
  for (std::size_t k = 0; k < strataCount; ++k) {
    ScoreStratum& stratum = strata[k];
    // One pass for each group fills its own count and sum, while the squares of both go into the
    // same total. The conditional expressions below choose the field that is added to.
    for (const bool focal : {false, true}) {
      const std::size_t cell = static_cast<std::size_t>(focal ? row.focal : reference) * strataCount + k;
      const std::span<const std::uint32_t> answers = counts.of(cell, row.item);
      // The bound is the number of weights, one less than the number of categories, which is what
      // keeps answers without an option out of the counts as well as the sums.
      for (std::size_t c = 0; c < weights.size(); ++c) {
        const double count = answers[c];
        (focal ? stratum.focalCount : stratum.referenceCount) += count;
        (focal ? stratum.focalSum : stratum.referenceSum) += count * weights[c];
        stratum.squareSum += count * weights[c] * weights[c];
      }
    }
    n += stratum.focalCount + stratum.referenceCount;
    sum += stratum.focalSum + stratum.referenceSum;
    squares += stratum.squareSum;
  }
  // The sample standard deviation of both groups' scores together, over all strata. Scores 0, 1, 1
  // and 2 give n = 4, sum = 4 and squares = 6, so the root of (6 - 4) / 3, about 0.82. The maximum
  // with zero stops a rounding error from putting a slightly negative number under the root.
  const double deviation = n > 1.0 ? std::sqrt(std::max(0.0, (squares - sum * sum / n) / (n - 1.0))) : 0.0;
  row.ordered = orderedDifference(strata, deviation);
}

// Divides by the number of values less one, so it needs at least two values; bootstrapErrors is
// called only with two or more replicates. The values 1 and 3 give the root of 2 / 1, about 1.41.
double standardDeviation(std::span<const double> values) {
  double mean = 0.0;
  for (double v : values) mean += v;
  mean /= static_cast<double>(values.size());
  double squares = 0.0;
  for (double v : values) squares += (v - mean) * (v - mean);
  return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

// One comparison on the matching score `scores`, everything but the
// purification and the areas' standard errors; `binCounts` receives the
// counts per group and display bin that those start from.
DataStatus compareOnce(const ProjectItems& items, std::span<const float> scores, std::span<const float> grid,
                       const KernelWeights& kernel, const ResponseSource& responses, const GroupAssignment& groups,
                       const ComparisonSettings& settings, GroupComparison& result, CellCounts& binCounts) {
  const std::size_t n = scores.size();
  const int d = static_cast<int>(grid.size());
  const int groupCount = static_cast<int>(groups.names.size());
  // These are the caller's duties and are checked only in builds with assertions on. The grid and
  // the kernel must agree in length because d serves as the bin count for both.
  assert(groups.groupOf.size() == n && groupCount >= 2 && kernel.displayCount() == d);
  assert(settings.reference >= 0 && settings.reference < groupCount);

  // One common scale: every examinee ranked and binned as the analysis does.
  std::vector<float> tieBroken(scores.begin(), scores.end());
  std::vector<int> order(n);
  std::vector<float> normalScores(n);
  std::array<float, 5> quantiles{};
  rankScores(tieBroken, order, normalScores, quantiles);
  // Bin numbers are held in 8 bits, so a bin number cannot go above 255.
  const std::vector<std::uint8_t> bins = binExaminees(grid, normalScores);

  std::vector<std::uint32_t> cellOf(n);
  for (std::size_t e = 0; e < n; ++e) {
    const std::int32_t g = groups.groupOf[e];
    // Examinees without a group were still ranked and binned with the others, so they help to set
    // the common scale, but they get no cell.
    cellOf[e] = g == GroupAssignment::noGroup ? noCell : static_cast<std::uint32_t>(g * d + bins[e]);
  }
  if (const DataStatus status = countAnswersByCell(responses, items, cellOf, static_cast<std::size_t>(groupCount) * d,
                                                   binCounts);
      status != DataStatus::ok) {
    return status;
  }

  // The strata come from `scores` itself and not from the tie-broken copy, so that examinees with
  // equal scores share a stratum. Scores 3, 5, 3 and 7 give the strata 3, 5 and 7, and a score of
  // 5 falls in stratum 1. Examinees without a group also contribute their scores, so a stratum may
  // be empty for the groups compared.
  std::vector<float> strata(scores.begin(), scores.end());
  std::sort(strata.begin(), strata.end());
  strata.erase(std::unique(strata.begin(), strata.end()), strata.end());
  const std::size_t s = strata.size();
  result.strata = s;
  CellCounts strataCounts;
  for (std::size_t e = 0; e < n; ++e) {
    const std::int32_t g = groups.groupOf[e];
    const auto stratum =
        static_cast<std::size_t>(std::lower_bound(strata.begin(), strata.end(), scores[e]) - strata.begin());
    // The array is reused for the second count, with s strata per group in place of d bins. This
    // is possible only because the first count is finished.
    cellOf[e] = g == GroupAssignment::noGroup ? noCell : static_cast<std::uint32_t>(g * s + stratum);
  }
  if (const DataStatus status = countAnswersByCell(responses, items, cellOf, groupCount * s, strataCounts);
      status != DataStatus::ok) {
    return status;
  }

  const int reference = settings.reference;
  result.curves.clear();
  result.expectedScores.clear();
  for (int g = 0; g < groupCount; ++g) {
    result.curves.push_back(groupCurves(items, kernel, settings.monotoneRightAnswer, binCounts, g));
    result.expectedScores.push_back(computeExpectedTotal(items, result.curves.back(), grid).itemScores);
  }
  // Rows run by item and then by focal group, one fewer per item than there are groups. With three
  // groups and reference 1, the rows start with item 0 focal 0, item 0 focal 2, item 1 focal 0.
  // The replicate loops rely on this order staying fixed from here on.
  result.differences.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (int f = 0; f < groupCount; ++f) {
      if (f == reference) continue;
      ItemDifference& row = result.differences.emplace_back();
      row.item = i;
      row.focal = f;
      const Areas areas = weightedAreas(binCounts, i, f, result.expectedScores[f].row(i),
                                        result.expectedScores[reference].row(i));
      row.signedArea = areas.signedArea;
      row.unsignedArea = areas.unsignedArea;
      if (items[i].multipleChoice()) {
        checkRightAnswers(items, strataCounts, strata, reference, row);
      } else {
        checkOrderedAnswers(items, strataCounts, s, reference, row);
      }
    }
  }

  // Without replicates the areas keep their values but get no P values or classes, so
  // differenceFound then rests on the other checks alone.
  if (settings.replicates < 2) return DataStatus::ok;
  const std::size_t rows = result.differences.size();
  const auto replicates = static_cast<std::size_t>(settings.replicates);
  // A stream of its own, apart from the standard errors' drawn from the seed itself.
  RandomDraws random(settings.seed ^ 0x9E3779B97F4A7C15ull);
  // Copied for its layout; drawNullReplicate overwrites the counts in each replicate.
  CellCounts drawn = binCounts;
  std::vector<CurveTable<float>> scoresOf(groupCount);
  const CellCounts pooled = pooledOverGroups(binCounts, groupCount, d);
  std::vector<std::size_t> signedReached(rows, 1);  // the observed areas count as reached
  std::vector<std::size_t> unsignedReached(rows, 1);
  for (std::size_t r = 0; r < replicates; ++r) {
    drawNullReplicate(random, binCounts, pooled, groupCount, d, drawn);
    const std::vector<Areas> areas = replicateAreas(items, grid, kernel, settings, drawn, result, scoresOf);
    for (std::size_t row = 0; row < rows; ++row) {
      const ItemDifference& difference = result.differences[row];
      // The comparison adds 1 when it holds and 0 otherwise. The signed area is compared by size,
      // so a difference in either direction counts; the unsigned one cannot be negative and needs
      // no fabs.
      signedReached[row] += std::fabs(areas[row].signedArea) >= std::fabs(difference.signedArea);
      unsignedReached[row] += areas[row].unsignedArea >= difference.unsignedArea;
    }
  }
  for (std::size_t row = 0; row < rows; ++row) {
    ItemDifference& difference = result.differences[row];
    // The observed comparison counts as one more draw, so a P value is never zero. With 200
    // replicates, 9 of which reach the observed area, P is (1 + 9) / 201, about 0.0498, and the
    // smallest possible value is 1 / 201.
    const double draws = static_cast<double>(replicates + 1);
    difference.signedAreaP = static_cast<double>(signedReached[row]) / draws;
    difference.unsignedAreaP = static_cast<double>(unsignedReached[row]) / draws;
    const double scoreRange = areaFloorUnit(items[difference.item]);
    difference.signedAreaClass = classifyArea({difference.signedArea, *difference.signedAreaP}, scoreRange);
    difference.unsignedAreaClass = classifyArea({difference.unsignedArea, *difference.unsignedAreaP}, scoreRange);
  }
  return DataStatus::ok;
}

// The bootstrap standard errors of the areas of `result`, whose examinees
// `binCounts` counts per group and display bin.
void bootstrapErrors(const ProjectItems& items, std::span<const float> grid, const KernelWeights& kernel,
                     const GroupAssignment& groups, const ComparisonSettings& settings, const CellCounts& binCounts,
                     GroupComparison& result) {
  const int d = static_cast<int>(grid.size());
  const std::size_t rows = result.differences.size();
  const auto replicates = static_cast<std::size_t>(settings.replicates);
  // The replicates of one row lie next to each other, so that each row can be passed to
  // standardDeviation as a plain subspan. With 200 replicates, row 3 and replicate 5 are at index
  // 605.
  std::vector<double> signedAreas(rows * replicates);
  std::vector<double> unsignedAreas(rows * replicates);
  RandomDraws random(settings.seed);
  CellCounts drawn = binCounts;
  std::vector<std::uint32_t> from;
  std::vector<std::uint32_t> to;
  std::vector<CurveTable<float>> scoresOf(groups.names.size());
  for (std::size_t r = 0; r < replicates; ++r) {
    drawReplicate(random, binCounts, groups, d, drawn, from, to);
    const std::vector<Areas> areas = replicateAreas(items, grid, kernel, settings, drawn, result, scoresOf);
    for (std::size_t row = 0; row < rows; ++row) {
      signedAreas[row * replicates + r] = areas[row].signedArea;
      unsignedAreas[row * replicates + r] = areas[row].unsignedArea;
    }
  }
  for (std::size_t row = 0; row < rows; ++row) {
    // The spread of the replicates' areas is the standard error; the observed area itself does not
    // enter it.
    result.differences[row].signedAreaError =
        standardDeviation(std::span<const double>(signedAreas).subspan(row * replicates, replicates));
    result.differences[row].unsignedAreaError =
        standardDeviation(std::span<const double>(unsignedAreas).subspan(row * replicates, replicates));
  }
}

// The items any check of `comparison` classes B or C.
std::vector<bool> itemsFound(const GroupComparison& comparison, std::size_t itemCount) {
  std::vector<bool> found(itemCount, false);
  for (const ItemDifference& row : comparison.differences) {
    // One focal group is enough to mark an item, and later rows never clear the mark, so the item
    // leaves the matching score for all groups.
    if (differenceFound(row)) found[row.item] = true;
  }
  return found;
}

}  // namespace

bool differenceFound(const ItemDifference& row) {
  // A class that is missing counts as not found, so a check that was not made or is not defined
  // cannot mark an item.
  const auto above = [](std::optional<DifferenceClass> c) { return c && *c != DifferenceClass::a; };
  return above(row.areaClass()) || (row.mantelHaenszel && above(row.mantelHaenszel->differenceClass)) ||
         (row.logistic && above(row.logistic->differenceClass)) ||
         (row.ordered && above(row.ordered->differenceClass));
}

DataStatus compareGroups(const ProjectItems& items, std::span<const float> scores, std::span<const float> grid,
                         const KernelWeights& kernel, const ResponseSource& responses, const GroupAssignment& groups,
                         const ComparisonSettings& settings, GroupComparison& result) {
  // Starts with nothing left out, so a first comparison that finds no item equals it and ends the
  // loop below at once.
  std::vector<bool> leftOut(items.size(), false);
  CellCounts binCounts;
  if (const DataStatus status =
          compareOnce(items, scores, grid, kernel, responses, groups, settings, result, binCounts);
      status != DataStatus::ok) {
    return status;
  }
  result.leftOut = leftOut;
  result.rounds = 1;
  std::vector<float> matching(settings.purify ? scores.size() : 0);
  for (int round = 1; settings.purify && round <= maxPurificationRounds; ++round) {
    const std::vector<bool> found = itemsFound(result, items.size());
    const auto foundCount = static_cast<std::size_t>(std::count(found.begin(), found.end(), true));
    // An equal set means that rescoring would only repeat the same matching score. The limit is
    // strict: of 30 items, 15 found still lead to another round and 16 do not. In both cases the
    // comparison already in `result` stands.
    if (found == leftOut || 2 * foundCount > items.size()) break;
    // `found` replaces the earlier set and is not added to it, so an item left out in one round
    // returns to the score if the next comparison no longer finds it.
    const ScoringResult scoring = scoreDataFile(responses, items, matching, found);
    if (scoring == ScoringResult::cannotRead) return DataStatus::cannotOpen;
    if (scoring == ScoringResult::tooShort) return DataStatus::tooShort;
    // Without those items nothing is left to match on: the comparison stands.
    if (scoring == ScoringResult::noVariation) break;
    // The new comparison is built apart and moved into `result` only once it has succeeded.
    GroupComparison purified;
    CellCounts purifiedCounts;
    if (const DataStatus status =
            compareOnce(items, matching, grid, kernel, responses, groups, settings, purified, purifiedCounts);
        status != DataStatus::ok) {
      return status;
    }
    leftOut = found;
    result = std::move(purified);
    // The counts must move together with the comparison, because bootstrapErrors draws from them
    // and stores the errors in the rows of `result`.
    binCounts = std::move(purifiedCounts);
    // Set after the move, which replaced the whole of `result`; compareOnce fills neither this
    // field nor `rounds`.
    result.leftOut = leftOut;
    // The first comparison was made before the loop, so round 1 brings the number to 2. If the
    // loop ends at its limit, the last comparison may still find other items than those it left
    // out.
    result.rounds = round + 1;
  }
  // Only the comparison that stands needs its standard errors.
  if (settings.replicates >= 2) bootstrapErrors(items, grid, kernel, groups, settings, binCounts, result);
  return DataStatus::ok;
}

}  // namespace marlowen
