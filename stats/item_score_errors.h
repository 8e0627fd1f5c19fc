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

}  // namespace marlowen
