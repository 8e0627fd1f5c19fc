#pragma once

#include <array>
#include <span>

namespace marlowen {

// Estimates slope a, location b and lower asymptote c of the three-parameter
// logistic model from `keyCurve`, the smoothed curve (in thousandths) of a
// multiple-choice item's right answer at `normalDisplayValues` (as long as
// it). Returns {a, b, c}.
std::array<float, 3> fitThreeParameterLogistic(std::span<const int> keyCurve,
                                               std::span<const float> normalDisplayValues);

}  // namespace marlowen
