#pragma once

#include "project/project_items.h"
#include "stats/curve_table.h"
#include "stats/kernel_weights.h"

namespace marlowen {

// The standard error (in thousandths) of every item's expected score at each
// display value, one row per item: the sum over the kernel window of the
// squared weight times the item-score variance at the contributing display
// value, over the examinees expected there. A multiple-choice item is scored
// right or wrong by its key option; any other item by its option weights. The
// variances come from the `smoothed` option curves (one row per option).
// Terms of display values where no examinee is expected are left out.
CurveTable<int> computeItemScoreErrors(const ProjectItems& items, const KernelWeights& kernel,
                                       const CurveTable<int>& smoothed);

// Whether every standard error computeItemScoreErrors can give for `items`
// with `kernel`, whatever the curves, fits a 32-bit integer in thousandths
// (within largestScoreValue): a right-or-wrong item's score variance is at
// most 1/4, any other item's at most what its weights allow. Where display
// values expect very few examinees the errors grow without bound, so this is
// known before any curve is made. Requires finite option weights.
bool itemScoreErrorsFit(const ProjectItems& items, const KernelWeights& kernel);

}  // namespace marlowen
