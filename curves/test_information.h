#pragma once

#include <span>
#include <vector>

#include "curves/logistic_quadratic.h"
#include "project/project_items.h"

namespace marlowen {

// The test information at every value of `x` under the fitted
// logistic-quadratic option models: `coefficients` holds one entry per
// option of `items`, fitted on the scale `x` belongs to. Logits beyond the
// range of the float exponential still give finite values.
std::vector<float> computeTestInformation(const ProjectItems& items,
                                          std::span<const QuadCoefficients> coefficients,
                                          std::span<const float> x);

}  // namespace marlowen
