#pragma once

#include <span>

#include "project/qv_items.h"
#include "project/qv_options.h"

namespace marlowen {

// Estimates slope a, location b and lower asymptote c of the three-parameter
// logistic model from the smoothed curve of the key option of item
// `itemIndex` and stores them in its `logistic3`. `options` holds the options
// of all items, item after item; the key option is found from the option
// counts of the earlier items and the item's `keyOption`.
void fitThreeParameterLogistic(int itemIndex, std::span<QVItems> items,
                               std::span<const QVOptions> options,
                               std::span<const float> normalDisplayValues);

}  // namespace marlowen
