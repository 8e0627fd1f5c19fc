#pragma once

#include <optional>
#include <span>

namespace marlowen {

// One stratum's two-by-two table of an item's right answer.
struct RightWrongTable {
  double referenceRight = 0.0;
  double referenceWrong = 0.0;
  double focalRight = 0.0;
  double focalWrong = 0.0;
};

// The class of an item's difference by the usual rules on the delta scale:
// A: |delta| < 1, or delta not significantly different from 0;
// C: |delta| >= 1.5 and |delta| significantly greater than 1;
// B: otherwise.
// "Significantly different from 0": |delta| / se > 1.96 (two-sided 5%);
// "significantly greater than 1": (|delta| - 1) / se > 1.645 (one-sided 5%).
enum class DifferenceClass { a, b, c };

struct MantelHaenszel {
  double alpha = 0.0;    // common odds ratio, reference over focal
  double delta = 0.0;    // -2.35 ln alpha: negative when the item favours the reference group
  double deltaError = 0.0;  // 2.35 times the standard error of ln alpha
  DifferenceClass differenceClass = DifferenceClass::a;
};

// The Mantel-Haenszel common odds ratio over `strata` with the
// Robins-Breslow-Greenland variance of its logarithm, and the class by the
// rules above. Strata of fewer than two examinees add nothing. nullopt when
// the odds ratio or its variance is not defined (no stratum holds a right and
// a wrong answer across the two groups in both directions).
std::optional<MantelHaenszel> mantelHaenszel(std::span<const RightWrongTable> strata);

// The class of `delta` with standard error `deltaError` by the rules above.
DifferenceClass classifyDifference(double delta, double deltaError);

}  // namespace marlowen
