#pragma once

#include "project/project_items.h"
#include "stats/answer_counts.h"
#include "stats/curve_table.h"
#include "stats/kernel_weights.h"

namespace marlowen {

// Every option's characteristic curve at the display values, one row per
// option in project order, in thousandths.
struct OptionCurves {
  CurveTable<int> smoothed;  // kernel-smoothed
  CurveTable<int> binned;    // the proportions of each display bin
};

// Estimates the curves from `counts` (one bin per display value of `kernel`):
// the proportion of each bin's examinees who chose the option, and that
// proportion smoothed with `kernel`, both rescaled across the item's options
// to sum to about 1000 at each display value. With `monotoneRightAnswer`, the
// key option's smoothed curve of every multiple-choice item is made
// non-decreasing.
OptionCurves buildOptionCurves(const ProjectItems& items, const AnswerCounts& counts,
                               const KernelWeights& kernel, bool monotoneRightAnswer);

}  // namespace marlowen
