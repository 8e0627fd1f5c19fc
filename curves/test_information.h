#pragma once

#include <span>

#include "project/qv_options.h"

namespace marlowen {

// Fills `out[j]` with the test information at x[j] under the fitted
// logistic-quadratic option models, using `quadCoefficients[slot .. slot + 2]`
// (slot 0: standard-normal scale, slot 3: expected-score scale) of the options
// of every item, `itemOptionCounts[i]` options for item i. `out` is as long as
// `x`. Logits beyond the range of the float exponential still give finite values.
void computeTestInformation(std::span<const int> itemOptionCounts,
                            std::span<const QVOptions> options, std::span<float> out,
                            std::span<const float> x, int slot);

}  // namespace marlowen
