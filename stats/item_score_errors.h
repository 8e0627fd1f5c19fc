#pragma once

#include <span>

#include "project/qv_items.h"
#include "project/qv_options.h"
#include "stats/kernel_weights.h"

namespace marlowen {

// Stores in every item's `expectedScoreError` the standard error (scale 1000)
// of its expected score at each display value: the sum over the kernel window
// of the squared weight times the item-score variance at the contributing
// display value, over the examinees expected there. A multiple-choice item is
// scored right or wrong by its key option; any other item by its option
// weights `optionWeights` (one per option, item after item). Terms of display
// values where no examinee is expected carry no weight and are left out.
void computeItemScoreErrors(const KernelWeights& kernel, std::span<const float> optionWeights,
                            std::span<QVItems> items, std::span<const QVOptions> options);

}  // namespace marlowen
