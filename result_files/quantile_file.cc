/*
 * Builds the table of expected total scores over the display points as text and hands it to the
 * run's file set. Scores and variances arrive in thousandths and are scaled back while the lines
 * are formed. A negative variance does not stop the writing; it only changes the result that is
 * returned.
 */
#include "result_files/quantile_file.h"

#include <algorithm>
#include <cmath>

#include "number_text/number_writing.h"

namespace marlowen {
namespace {

// The standard error of a variance in thousandths, as stored in single
// precision; a negative variance gives 0.
float standardError(std::int64_t variance) {
  // The square root of a negative number would be NaN and would end up in the table.
  if (variance < 0) return 0.0f;
  // 1000 gives 1, and 2 gives the root of 0.002, about 0.0447214.
  return static_cast<float>(std::sqrt(static_cast<double>(variance) / 1000.0));
}

}  // namespace

std::string quantileFileText(std::span<const float> normalDisplayValues,
                             std::span<const int> expectedTotal,
                             std::span<const std::int64_t> totalVariance,
                             std::span<const float> expectedSlope) {
  std::string text =
      "\nTest Characteristic Function or Expected Total Score Function\n\n"
      "Item  Quantile   Function    Slope  Std. Error\n\n";
  // The first array sets the number of lines; the others are indexed without a check and must be
  // at least as long.
  for (std::size_t j = 0; j < normalDisplayValues.size(); ++j) {
    appendField(text, std::to_string(j), 5);
    appendField(text, realText(normalDisplayValues[j]), 10);
    appendField(text, realText(static_cast<double>(expectedTotal[j]) / 1000.0), 10);
    appendField(text, realText(expectedSlope[j]), 10);
    appendField(text, realText(standardError(totalVariance[j])), 10);
    text += '\n';
  }
  return text;
}

QuantileFileResult writeQuantileFile(std::span<const float> normalDisplayValues,
                                     std::span<const int> expectedTotal,
                                     std::span<const std::int64_t> totalVariance,
                                     std::span<const float> expectedSlope,
                                     const std::string& path, FileSet& set) {
  const std::string text =
      quantileFileText(normalDisplayValues, expectedTotal, totalVariance, expectedSlope);
  if (!set.write(path, text)) return QuantileFileResult::cannotWrite;
  // Looked at only after a successful write, so cannotWrite takes precedence over
  // negativeVariance.
  const bool negative = std::ranges::any_of(totalVariance, [](std::int64_t variance) { return variance < 0; });
  return negative ? QuantileFileResult::negativeVariance : QuantileFileResult::written;
}

}  // namespace marlowen
